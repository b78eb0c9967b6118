#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>

#include "game/base/Event.h"
#include "game/online/SingletonNetBehaviour.h"
#include "platform/room/RoomService.h"
#include "platform/room/RoomSettings.h"

namespace game {

// The game's state machine over the room service: connects with the game's settings, joins a random
// two-player room or creates one, and turns the service's callbacks into a few game events. The VS race
// manager drives it, the VS room scene listens for the member count, the race for a lost connection.
// It pumps the service once per frame, so every callback and event arrives on the main thread.
class RoomSessionManager : public SingletonNetBehaviour<RoomSessionManager> {
 public:
  static constexpr int SEND_RATE = 30;
  static constexpr int SEND_RATE_ON_SERIALIZE = 30;
  // Only clients of the same version ever meet.
  static constexpr const char* GAME_VERSION = "0.1";
  static constexpr std::uint32_t DISCONNECT_TIMEOUT_MS = 5000;
  static constexpr std::uint32_t MAX_RESENDS = 16;
  static constexpr int ROOM_CAPACITY = 2;
  static constexpr const char* ROOM_PROPERTY = "isPlahGame";

  enum class State {
    NotConnect = 0,
    ConnectedService = 1,
    ConnectedMasterServer = 2,
    JoinedRoom = 3,
    EnterCourse = 4
  };

  // Where the service is, asked at each Connect (the embedded service starts on first use). Throws
  // std::runtime_error when there is none to be had.
  using AddressSource = std::function<platform::RoomSettings()>;
  // Where the HTTP tier sends this player (several room services behind it), asked before each
  // connect on a thread of its own since it is one round trip to the server; nothing keeps the
  // address source's answer.
  using DirectoryLookup = std::function<std::optional<platform::RoomSettings>()>;

  State state = State::NotConnect;
  // Raised on every change, also when the new state equals the old one.
  Event<State> onChangeState;
  // Own player name after joining, empty after leaving.
  Event<std::string> onChangeName;
  Event<std::string> onChangeRoomName;
  // Players in the room and its capacity; 0 and 0 after leaving.
  Event<int, int> onChangeRoomMemberNum;
  // An established connection was lost (raised before the state returns to NotConnect).
  Event<> onConnectFail;
  // Why the last connection ended or never came about; cleared by each Connect. ProtocolMismatch: the
  // service speaks another version of the protocol, and no retry helps until the game is updated.
  std::optional<room::DisconnectCause> lastFailure;

  // The networked objects and their streams, for the VS race manager.
  Event<const room::NetObject&> onNetObject;
  Event<const room::StreamUpdate&> onStream;
  // Another player left the room (its objects stay where they are).
  Event<const room::Player&> onPlayerLeft;

  // Chosen when the game is composed: the service implementation and where it is.
  void Configure(std::unique_ptr<platform::RoomService> service, AddressSource address);
  void SetDirectory(DirectoryLookup directory) { directory_ = std::move(directory); }
  platform::RoomService* service() const { return service_.get(); }

  void SetState(State s);
  void SetName(const std::string& name) { onChangeName(name); }
  void SetRoomName(const std::string& name) { onChangeRoomName(name); }
  void SetRoomMemberNum(int num, int max) { onChangeRoomMemberNum(num, max); }

  // Own name and properties, sent with the greeting when connecting (and kept for the next connect).
  void SetPlayerName(const std::string& name) { playerName_ = name; }
  const std::string& playerName() const { return playerName_; }
  void SetPlayerProperty(const std::string& key, const room::Value& value);

  // From NotConnect only: connect, then join a random room or create one. False when no service is
  // configured or none can be reached at all (the state stays NotConnect; the outcome of a true comes
  // as state changes). With a directory the state stays NotConnect while the tier is asked.
  bool Connect();
  // Leaves the room and stays at the matchmaking server (the state follows when the service confirms).
  void LeaveRoom();
  // Leaves any room and disconnects; the state returns to NotConnect when the service confirms.
  void Disconnect();

  bool InRoom() const { return service_ && service_->Room() != nullptr; }
  bool IsMasterClient() const { return service_ && service_->IsMasterClient(); }
  std::int32_t LocalPlayerNumber() const { return service_ ? service_->LocalPlayerNumber() : 0; }
  const room::RoomInfo* Room() const { return service_ ? service_->Room() : nullptr; }
  // The service's shared clock in seconds.
  double ServerTime() const { return service_ ? service_->ServerTime() : 0.0; }
  bool HasServerTime() const { return service_ && service_->HasServerTime(); }

  // One pass of the service's dispatch; Update runs it every frame.
  void Pump();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  room::RoomCallbacks MakeCallbacks();
  bool ConnectTo(const platform::RoomSettings& address);
  // The directory's answer once it has come, then the connect.
  void FinishLookup();
  void RaiseRoomMembers();
  void DeliverRpc(const room::RpcCall& call);

  std::unique_ptr<platform::RoomService> service_;
  AddressSource address_;
  DirectoryLookup directory_;
  std::future<std::optional<platform::RoomSettings>> lookup_;
  bool lookupCancelled_ = false;
  std::string playerName_;
  room::Properties playerProperties_;
};

}  // namespace game
