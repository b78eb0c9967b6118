#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "room/ClockSync.h"
#include "room/Handshake.h"
#include "room/RoomCallbacks.h"
#include "room/RoomTypes.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;
typedef struct _ENetEvent ENetEvent;

namespace room {

struct ConnectSettings {
  std::string host = "127.0.0.1";
  std::uint16_t port = 0;
  // Only clients with the same version string are ever matched into one room.
  std::string appVersion;
  std::string playerName;
  Properties playerProperties;
  // Silence after which the connection counts as lost, and the resend cap for unacknowledged
  // messages. ENet doubles its resend interval each time, so within the time-out the cap is
  // never the limiting figure on a plain loss of contact.
  std::uint32_t disconnectTimeoutMs = 5000;
  std::uint32_t resendLimit = 16;
  // How often stream writers are asked for a new state, per second.
  int streamRate = 30;
};

struct ClientStats {
  std::uint64_t malformedDropped = 0;
  std::uint64_t staleStreamDropped = 0;    // not later than the last update of that object
  std::uint64_t unknownObjectDropped = 0;  // for an object this client has not been told of
};

// The game's side of the room service. It owns no thread: call Service() once per frame and
// every callback arrives from inside that call, on the caller's thread. The requests below
// only queue work and never call back directly.
class RoomClient {
 public:
  enum class State {
    Disconnected,
    Connecting,
    ConnectedService,
    ConnectedMaster,
    Joining,
    InRoom,
    Leaving,
    Disconnecting
  };

  RoomClient();
  ~RoomClient();
  RoomClient(const RoomClient&) = delete;
  RoomClient& operator=(const RoomClient&) = delete;

  RoomCallbacks& Callbacks() { return callbacks_; }
  void SetCallbacks(RoomCallbacks callbacks) { callbacks_ = std::move(callbacks); }

  // Starts connecting; false (and nothing else happens) when not disconnected or when the
  // settings could never be sent. Otherwise the outcome always arrives as a callback.
  bool Connect(const ConnectSettings& settings);
  // Leaves any room and closes the connection; onDisconnected follows.
  void Disconnect();
  void Service();

  bool JoinRandomRoom(const Properties& filter = {});
  bool CreateRoom(const RoomOptions& options);
  bool LeaveRoom();
  // Closed rooms take no new players; hidden ones are skipped by random matchmaking. Either
  // way the members play on.
  bool SetRoomFlags(bool open, bool visible);

  bool Rpc(const std::string& name, RpcTarget target, ValueList args = {});
  // Creates a networked object owned by this client; returns its id, or 0 outside a room.
  // Every member, this client included, then receives onInstantiate.
  std::uint32_t Instantiate(const std::string& prefab, Vec3 position = {}, Quat rotation = {},
                            std::uint8_t group = 0);
  // Sends one state of an own object to the others (unreliable, newest wins).
  bool SendStream(std::uint32_t objectId, std::vector<float> values);
  // Asks the writer for the object's state at the stream rate during Service(); an empty
  // function removes it.
  void SetStreamWriter(std::uint32_t objectId, std::function<std::vector<float>()> writer);
  // Sets a property of a player in the room (0 or the own number: oneself, also outside a
  // room). The change reaches everyone through onPlayerPropertyChanged.
  bool SetPlayerProperty(std::int32_t player, const std::string& key, const Value& value);

  State GetState() const { return state_; }
  bool InRoom() const { return state_ == State::InRoom; }
  const RoomInfo* Room() const { return InRoom() ? &room_ : nullptr; }
  std::int32_t LocalPlayerNumber() const { return InRoom() ? localNumber_ : 0; }
  const std::string& LocalPlayerName() const { return settings_.playerName; }
  bool IsMasterClient() const { return InRoom() && room_.host == localNumber_; }

  // The service clock in seconds, estimated from round trips; shared by every member.
  double ServerTime() const;
  bool HasServerTime() const { return clockSynced_; }
  std::optional<double> ClockRoundTrip() const { return clock_.BestRoundTrip(); }
  ClientStats Stats() const { return stats_; }

 private:
  struct ObjectState {
    NetObject info;
    double lastTimestamp = 0;
    bool heard = false;
    std::uint32_t sequence = 0;
  };

  double LocalNow() const;
  void AskForCookie();
  void UseCookieAnswer();
  static int CatchCookieAnswer(ENetHost* host, ENetEvent* event);
  void Send(const ClientMessage& message, Channel channel = Channel::Control);
  void HandleEvents();
  void HandleMessage(const std::uint8_t* data, std::size_t size);
  void HandleRoomMessage(msg::PlayerEntered& m);
  void HandleRoomMessage(msg::PlayerLeft& m);
  void HandleRoomMessage(msg::HostChanged& m);
  void HandleRoomMessage(msg::RoomFlagsChanged& m);
  void HandleRoomMessage(msg::RpcDelivered& m);
  void HandleRoomMessage(msg::ObjectCreated& m);
  void HandleRoomMessage(msg::StreamRelay& m);
  void HandleRoomMessage(msg::PlayerPropertyChanged& m);
  void Finish(std::function<void()> notify);
  void CloseHost();
  void ClearRoom();
  void Queue(std::function<void()> call) { pending_.push_back(std::move(call)); }
  void ProbeClock();
  void RunStreamWriters();

  RoomCallbacks callbacks_;
  ConnectSettings settings_;
  State state_ = State::Disconnected;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool welcomed_ = false;

  // The cookie exchange before ENet's handshake: asked again every little while, given up
  // at the connect time-out.
  bool awaitingCookie_ = false;
  std::uint32_t serverIp_ = 0;  // where the answer must come from, as ENet holds it
  std::uint64_t cookieNonce_ = 0;
  double nextCookieAskAt_ = 0;
  double cookieDeadline_ = 0;
  std::optional<CookieAnswer> cookieAnswer_;
  double disconnectDeadline_ = 0;

  RoomInfo room_;
  std::int32_t localNumber_ = 0;
  // Own properties outside a room; they travel with the greeting and join every room.
  Properties localProperties_;
  std::map<std::uint32_t, ObjectState> objects_;
  std::map<std::uint32_t, std::function<std::vector<float>()>> writers_;
  std::uint16_t nextObjectSerial_ = 1;
  double nextStreamAt_ = 0;

  ClockSync clock_;
  bool clockSynced_ = false;
  int probesSent_ = 0;
  double nextProbeAt_ = 0;

  std::vector<std::function<void()>> pending_;
  ClientStats stats_;
  // Reused every frame rather than allocated per message.
  std::vector<std::uint8_t> sendBuffer_;
  std::vector<std::uint32_t> writerIds_;
};

}  // namespace room
