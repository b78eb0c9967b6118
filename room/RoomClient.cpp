#include "room/RoomClient.h"

#include <enet/enet.h>

#include <chrono>
#include <cmath>
#include <random>

#include "room/EnetRuntime.h"

namespace room {
namespace {

// The first probes go out in a quick burst so the clock is usable within a few frames; after
// that an occasional probe keeps the window fresh.
constexpr int kInitialProbes = 6;
constexpr double kBurstProbeInterval = 0.05;
constexpr double kSteadyProbeInterval = 2.0;
// How long a polite disconnect may wait for the service's acknowledgement.
constexpr double kDisconnectGrace = 1.0;
// A lost cookie request is asked again after this; ENet's own connect is resent by ENet.
constexpr double kCookieAskInterval = 0.25;

// The client whose host is being serviced on this thread, for the cookie answer's catcher.
thread_local RoomClient* servicing = nullptr;

// NaN and infinity are stopped before sending, so one bad float costs its own update and does not
// reach the other players.
bool AllFinite(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

RoomClient::RoomClient() = default;

// No Service() call will follow to carry a polite goodbye, so the notice is sent at once without
// waiting for an answer. Callbacks still queued are dropped, and none is raised for this ending.
RoomClient::~RoomClient() {
  if (peer_) enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(DisconnectReason::ClientRequest));
  CloseHost();
}

// Seconds on the steady clock, which does not jump when the system time is set. The starting point
// is arbitrary, so the value is useful for differences and as input to clock_.
double RoomClient::LocalNow() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double RoomClient::ServerTime() const {
  return clock_.ServerTime(LocalNow());
}

bool RoomClient::Connect(const ConnectSettings& settings) {
  if (state_ != State::Disconnected) return false;
  if (settings.appVersion.empty() || settings.appVersion.size() > kMaxAppVersionBytes ||
      settings.playerName.size() > kMaxNameBytes || !FitsWire(settings.playerProperties) ||
      settings.streamRate <= 0)
    return false;
  for (const auto& [key, value] : settings.playerProperties) localProperties_[key] = value;
  if (!FitsWire(localProperties_)) return false;

  EnsureEnetInitialized();
  settings_ = settings;
  welcomed_ = false;
  clock_.Reset();
  clockSynced_ = false;
  probesSent_ = 0;
  state_ = State::Connecting;

  ENetAddress address{};
  address.port = settings.port;
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (!host_ || enet_address_set_host(&address, settings.host.c_str()) != 0) {
    Finish([this] {
      if (callbacks_.onConnectFailed) callbacks_.onConnectFailed(DisconnectCause::Unreachable);
    });
    return true;
  }
  // ENet's connect waits for the cookie; the first request goes out now.
  host_->intercept = CatchCookieAnswer;
  serverIp_ = address.host;
  std::random_device entropy;
  cookieNonce_ = (std::uint64_t{entropy()} << 32) | entropy();
  cookieAnswer_.reset();
  awaitingCookie_ = true;
  nextCookieAskAt_ = 0;
  cookieDeadline_ = LocalNow() + settings.disconnectTimeoutMs / 1000.0;
  AskForCookie();
  return true;
}

void RoomClient::AskForCookie() {
  const double now = LocalNow();
  if (now < nextCookieAskAt_) return;
  nextCookieAskAt_ = now + kCookieAskInterval;
  const auto request = EncodeCookieRequest(CookieRequest{kProtocolVersion, cookieNonce_});
  ENetAddress to{};
  to.host = serverIp_;
  to.port = settings_.port;
  ENetBuffer buffer{};
  buffer.data = const_cast<std::uint8_t*>(request.data());
  buffer.dataLength = request.size();
  enet_socket_send(host_->socket, &to, &buffer, 1);
}

int RoomClient::CatchCookieAnswer(ENetHost* host, ENetEvent*) {
  const std::span<const std::uint8_t> datagram{host->receivedData, host->receivedDataLength};
  if (!IsHandshakeDatagram(datagram)) return 0;
  RoomClient* self = servicing;
  // Only an answer from the service, to this attempt's request, counts.
  if (self && self->awaitingCookie_ && host->receivedAddress.host == self->serverIp_ &&
      host->receivedAddress.port == self->settings_.port) {
    auto answer = DecodeCookieAnswer(datagram);
    const std::uint64_t nonce = !answer ? 0 : std::visit([](const auto& a) { return a.nonce; }, *answer);
    if (answer && nonce == self->cookieNonce_) self->cookieAnswer_ = answer;
  }
  return 1;
}

void RoomClient::UseCookieAnswer() {
  if (!cookieAnswer_) {
    if (LocalNow() < cookieDeadline_) return;
    awaitingCookie_ = false;
    Finish([this] {
      if (callbacks_.onConnectFailed) callbacks_.onConnectFailed(DisconnectCause::Timeout);
    });
    return;
  }
  awaitingCookie_ = false;
  if (const auto* refusal = std::get_if<CookieRefusal>(&*cookieAnswer_)) {
    Finish([this, cause = refusal->reason] {
      if (callbacks_.onConnectFailed) callbacks_.onConnectFailed(cause);
    });
    return;
  }
  const auto& grant = std::get<CookieGrant>(*cookieAnswer_);
  ENetAddress address{};
  address.host = serverIp_;
  address.port = grant.port != 0 ? grant.port : settings_.port;
  peer_ = enet_host_connect(host_, &address, kChannelCount, grant.cookie);
  if (!peer_) {
    Finish([this] {
      if (callbacks_.onConnectFailed) callbacks_.onConnectFailed(DisconnectCause::Unreachable);
    });
    return;
  }
  enet_peer_timeout(peer_, settings_.resendLimit, settings_.disconnectTimeoutMs,
                    settings_.disconnectTimeoutMs);
}

void RoomClient::Disconnect() {
  switch (state_) {
    case State::Disconnected:
    case State::Disconnecting:
      return;
    case State::Connecting:
      // Nothing was established yet, so there is nobody to say goodbye to.
      if (peer_) enet_peer_reset(peer_);
      peer_ = nullptr;
      Finish([this] {
        if (callbacks_.onDisconnected) callbacks_.onDisconnected();
      });
      return;
    default:
      // After what is still queued: a record sent just before leaving must reach the room, and a plain
      // disconnect would throw the queue away. The grace deadline still ends it on a dead line.
      enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(DisconnectReason::ClientRequest));
      state_ = State::Disconnecting;
      disconnectDeadline_ = LocalNow() + kDisconnectGrace;
      return;
  }
}

void RoomClient::Finish(std::function<void()> notify) {
  state_ = State::Disconnected;
  awaitingCookie_ = false;
  ClearRoom();
  peer_ = nullptr;
  welcomed_ = false;
  Queue(std::move(notify));
  // The host is closed at the end of Service(), never while its events are being read.
}

// Destroying the host frees its peers too, so peer_ must be cleared with it. With no host open
// this does nothing, which lets Service() and the destructor call it freely.
void RoomClient::CloseHost() {
  if (host_) enet_host_destroy(host_);
  host_ = nullptr;
  peer_ = nullptr;
}

// Stream writers go with the room and must be set again after the next join. nextObjectSerial_ is
// left alone, so object ids from an earlier room are not handed out again.
void RoomClient::ClearRoom() {
  room_ = RoomInfo{};
  localNumber_ = 0;
  objects_.clear();
  writers_.clear();
}

void RoomClient::Service() {
  if (host_ && state_ != State::Disconnected) {
    if (awaitingCookie_) AskForCookie();
    if (welcomed_) ProbeClock();
    if (state_ == State::InRoom) RunStreamWriters();
    servicing = this;
    HandleEvents();
    servicing = nullptr;
    if (awaitingCookie_) UseCookieAnswer();
    if (state_ == State::Disconnecting && LocalNow() > disconnectDeadline_) {
      enet_peer_reset(peer_);
      Finish([this] {
        if (callbacks_.onDisconnected) callbacks_.onDisconnected();
      });
    }
    if (host_ && state_ != State::Disconnected) enet_host_flush(host_);
  }
  if (state_ == State::Disconnected) CloseHost();

  // Callbacks may issue new requests; those queue for the next frame instead of growing this
  // round without end.
  std::vector<std::function<void()>> calls;
  calls.swap(pending_);
  for (auto& call : calls) call();
  if (state_ == State::Disconnected) CloseHost();
}

void RoomClient::HandleEvents() {
  ENetEvent event;
  // One service call reads the socket; the rest only hands out what it already queued. Calling
  // enet_host_service() per event would add a send pass and a socket read for every message.
  for (int result = enet_host_service(host_, &event, 0); result > 0 && host_ && state_ != State::Disconnected;
       result = host_ && state_ != State::Disconnected ? enet_host_check_events(host_, &event) : 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        state_ = State::ConnectedService;
        Send(msg::Hello{settings_.appVersion, settings_.playerName, localProperties_});
        Queue([this] {
          if (callbacks_.onConnectedService) callbacks_.onConnectedService();
        });
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        // Decoding copies the bytes into strings and vectors of its own, so the packet can be
        // destroyed straight after.
        HandleMessage(event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        // The number the other side passed when disconnecting, or 0 after a timeout.
        const auto cause = static_cast<DisconnectCause>(event.data);
        // Picks the one closing callback: our own request, loss after Welcome, or failure before
        // it. A full server that turns us away during the greeting thus ends in onConnectFailed.
        // welcomed_ has to be read before Finish() clears it.
        if (state_ == State::Disconnecting) {
          Finish([this] {
            if (callbacks_.onDisconnected) callbacks_.onDisconnected();
          });
        } else if (welcomed_) {
          Finish([this, cause] {
            if (callbacks_.onConnectionLost) callbacks_.onConnectionLost(cause);
          });
        } else {
          Finish([this, cause] {
            if (callbacks_.onConnectFailed) callbacks_.onConnectFailed(cause);
          });
        }
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

// Control messages are reliable; stream and clock messages are sent once and may be lost. Nothing
// is reported when a message cannot be sent.
void RoomClient::Send(const ClientMessage& message, Channel channel) {
  if (!peer_) return;
  EncodeInto(message, sendBuffer_);
  const enet_uint32 flags = channel == Channel::Control ? ENET_PACKET_FLAG_RELIABLE : 0;
  // ENet copies the bytes into the packet, so sendBuffer_ can be reused by the next Send().
  ENetPacket* packet = enet_packet_create(sendBuffer_.data(), sendBuffer_.size(), flags);
  // Null only when an in-process server has put ENet at its memory ceiling.
  if (!packet) return;
  // ENet owns the packet once it is accepted. A refusal, for example while the peer is
  // disconnecting, leaves it with us to destroy.
  if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) != 0) enet_packet_destroy(packet);
}

void RoomClient::ProbeClock() {
  const double now = LocalNow();
  if (now < nextProbeAt_) return;
  Send(msg::TimeRequest{now}, Channel::Clock);
  ++probesSent_;
  // The first six probes go out about 0.05 s apart, the last some 0.25 s after the first; the
  // count then reaches kInitialProbes and the next one waits 2 s.
  nextProbeAt_ = now + (probesSent_ < kInitialProbes ? kBurstProbeInterval : kSteadyProbeInterval);
}

void RoomClient::RunStreamWriters() {
  const double now = LocalNow();
  if (writers_.empty() || now < nextStreamAt_) return;
  // Connect() refuses rates of 0 or less, so this cannot divide by zero. At 20 per second the
  // period is 0.05: a round due at 10.00 but run at 10.02 sets the next to 10.05, while one run at
  // 10.30 sets it to 10.35.
  const double period = 1.0 / settings_.streamRate;
  // Keep a steady cadence, but after a long frame start afresh instead of sending a burst.
  nextStreamAt_ = now - nextStreamAt_ > period ? now + period : nextStreamAt_ + period;
  // A writer may add or remove writers, so walk a list of the ids and call a copy of each.
  writerIds_.clear();
  for (const auto& [id, writer] : writers_) writerIds_.push_back(id);
  for (const auto id : writerIds_) {
    auto it = writers_.find(id);
    // An earlier writer in this same round may have removed this one.
    if (it == writers_.end()) continue;
    // Without the copy, a writer that removes itself would destroy the function while it is still
    // running.
    const auto writer = it->second;
    SendStream(id, writer());
  }
}

// True means the request was sent, not that a room was found. The Joining state blocks further
// requests until RoomJoined or a failure message arrives.
bool RoomClient::JoinRandomRoom(const Properties& filter) {
  if (state_ != State::ConnectedMaster || !FitsWire(filter)) return false;
  state_ = State::Joining;
  Send(msg::JoinRandom{filter});
  return true;
}

bool RoomClient::CreateRoom(const RoomOptions& options) {
  // The capacity is sent as one byte, so 256 would turn into 0 without this check.
  if (state_ != State::ConnectedMaster || options.maxPlayers < 1 || options.maxPlayers > 255 ||
      options.name.size() > kMaxNameBytes || !FitsWire(options.properties))
    return false;
  state_ = State::Joining;
  Send(msg::CreateRoom{options.name, static_cast<std::uint8_t>(options.maxPlayers), options.properties,
                       options.open, options.visible});
  return true;
}

bool RoomClient::LeaveRoom() {
  if (state_ != State::InRoom) return false;
  // From here on room messages are ignored, but the room data stays until the service confirms
  // with RoomLeft.
  state_ = State::Leaving;
  Send(msg::LeaveRoom{});
  return true;
}

// room_ is not touched here; it changes when RoomFlagsChanged comes back, so the flags shown are
// those the service has applied.
bool RoomClient::SetRoomFlags(bool open, bool visible) {
  if (state_ != State::InRoom) return false;
  Send(msg::SetRoomFlags{open, visible});
  return true;
}

bool RoomClient::Rpc(const std::string& name, RpcTarget target, ValueList args) {
  if (state_ != State::InRoom || name.empty() || name.size() > kMaxRpcNameBytes || !FitsWire(args))
    return false;
  if (target == RpcTarget::All) {
    // The caller's own copy runs without waiting for the network, like a local call.
    Queue([this, call = RpcCall{localNumber_, ServerTime(), name, args}] {
      if (callbacks_.onRpc) callbacks_.onRpc(call);
    });
  }
  // The arguments may be moved only now, after the local call above has taken its copy.
  Send(msg::SendRpc{target, name, std::move(args)});
  return true;
}

// Returns the new id at once, or 0 when refused. The object counts as known here only when
// ObjectCreated comes back, which also raises onInstantiate for the creator.
std::uint32_t RoomClient::Instantiate(const std::string& prefab, Vec3 position, Quat rotation,
                                      std::uint8_t group) {
  if (state_ != State::InRoom || prefab.size() > kMaxPrefabBytes || nextObjectSerial_ == 0) return 0;
  // Player 3 with serial 1 gets 0x00030001, from which ObjectOwner() reads back 3. Once the serial
  // wraps round to 0, the check above refuses further objects.
  const std::uint32_t id = MakeObjectId(localNumber_, nextObjectSerial_++);
  Send(msg::Instantiate{id, prefab, position, rotation, group});
  return id;
}

bool RoomClient::SendStream(std::uint32_t objectId, std::vector<float> values) {
  if (state_ != State::InRoom || ObjectOwner(objectId) != localNumber_ || values.size() > kMaxStreamFloats ||
      !AllFinite(values))
    return false;
  // Creates the entry if ObjectCreated has not arrived yet, so streaming can begin right after
  // Instantiate(). Until then its info.id is 0, which the StreamRelay handler takes as unknown.
  auto& object = objects_[objectId];
  Send(msg::StreamUpdate{objectId, ++object.sequence, std::move(values)}, Channel::Stream);
  return true;
}

// An empty function removes the writer. Ownership is not checked here: SendStream() refuses the
// values of an object that is not ours.
void RoomClient::SetStreamWriter(std::uint32_t objectId, std::function<std::vector<float>()> writer) {
  if (writer)
    writers_[objectId] = std::move(writer);
  else
    writers_.erase(objectId);
}

// Player 0 stands for ourselves, in or out of a room. Our own values are also kept in
// localProperties_, which the Hello of the next connection carries. Inside a room the player table
// is left as it is until PlayerPropertyChanged confirms the change.
bool RoomClient::SetPlayerProperty(std::int32_t player, const std::string& key, const Value& value) {
  if (!FitsWire(key, value)) return false;
  const bool self = player == 0 || (InRoom() && player == localNumber_);
  if (!InRoom()) {
    if (!self) return false;
    localProperties_[key] = value;
    if (welcomed_) Send(msg::SetPlayerProperty{0, key, value});
    return true;
  }
  if (!self && !room_.players.contains(player)) return false;
  if (self) localProperties_[key] = value;
  Send(msg::SetPlayerProperty{player, key, value});
  return true;
}

// Bytes that do not decode are counted and dropped without ending the connection. The state checks
// below drop replies that no longer fit, such as a second Welcome.
void RoomClient::HandleMessage(const std::uint8_t* data, std::size_t size) {
  auto decoded = DecodeServerMessage({data, size});
  if (!decoded) {
    ++stats_.malformedDropped;
    return;
  }
  std::visit(
      [this](auto& m) {
        using T = std::decay_t<decltype(m)>;
        if constexpr (std::is_same_v<T, msg::Welcome>) {
          if (state_ != State::ConnectedService) return;
          welcomed_ = true;
          state_ = State::ConnectedMaster;
          // Makes the first probe due on the next Service() call.
          nextProbeAt_ = 0;
          Queue([this] {
            if (callbacks_.onConnectedMaster) callbacks_.onConnectedMaster();
          });
        } else if constexpr (std::is_same_v<T, msg::TimeReply>) {
          // Accepted in any state, since the clock does not depend on being in a room. The reply
          // carries back our own send time, so no table of open probes is needed.
          clock_.AddSample(m.clientTime, m.serverTime, LocalNow());
          // Probes can be lost, so this counts replies, not probes sent: one loss in the opening
          // burst delays the callback until a later steady probe is answered.
          if (!clockSynced_ && clock_.SampleCount() >= static_cast<std::size_t>(kInitialProbes)) {
            clockSynced_ = true;
            Queue([this] {
              if (callbacks_.onClockSynced) callbacks_.onClockSynced(ServerTime());
            });
          }
        } else if constexpr (std::is_same_v<T, msg::JoinRandomFailed> ||
                             std::is_same_v<T, msg::CreateRoomFailed>) {
          if (state_ != State::Joining) return;
          state_ = State::ConnectedMaster;
          const ErrorCode code = m.code;
          Queue([this, code] {
            auto& cb = std::is_same_v<T, msg::JoinRandomFailed> ? callbacks_.onJoinRandomFailed
                                                                : callbacks_.onCreateRoomFailed;
            if (cb) cb(code);
          });
        } else if constexpr (std::is_same_v<T, msg::RoomJoined>) {
          if (state_ != State::Joining) return;
          // Must come before the fields are filled in, as it also resets localNumber_ and removes
          // old objects and writers.
          ClearRoom();
          room_.name = m.name;
          room_.maxPlayers = m.maxPlayers;
          room_.open = m.open;
          room_.visible = m.visible;
          room_.properties = m.properties;
          room_.host = m.host;
          localNumber_ = m.localPlayer;
          for (auto& p : m.players)
            room_.players[p.number] = Player{p.number, p.name, p.properties, p.number == m.localPlayer};
          // Lets the first stream round run as soon as a writer is set.
          nextStreamAt_ = 0;
          state_ = State::InRoom;
          if (m.created)
            Queue([this] {
              if (callbacks_.onCreatedRoom) callbacks_.onCreatedRoom();
            });
          // The callback gets a copy of the room as it was at this message; later messages in the
          // same Service() round may change room_ before it runs.
          Queue([this, info = room_] {
            if (callbacks_.onJoinedRoom) callbacks_.onJoinedRoom(info);
          });
        } else if constexpr (std::is_same_v<T, msg::RoomLeft>) {
          if (state_ != State::Leaving) return;
          ClearRoom();
          state_ = State::ConnectedMaster;
          Queue([this] {
            if (callbacks_.onLeftRoom) callbacks_.onLeftRoom();
          });
        } else {
          // Everything else belongs to the room we are in; anything that arrives after we
          // asked to leave is about a room we no longer care for.
          if (state_ != State::InRoom) return;
          HandleRoomMessage(m);
        }
      },
      *decoded);
}

void RoomClient::HandleRoomMessage(msg::PlayerEntered& m) {
  Player player{m.player.number, m.player.name, m.player.properties, false};
  room_.players[player.number] = player;
  Queue([this, player] {
    if (callbacks_.onPlayerEntered) callbacks_.onPlayerEntered(player);
  });
}

void RoomClient::HandleRoomMessage(msg::PlayerLeft& m) {
  auto it = room_.players.find(m.player);
  if (it == room_.players.end()) return;
  // Copied before the erase, because the callback still needs the name and properties of the
  // player who left.
  Player player = it->second;
  room_.players.erase(it);
  // The service removes a leaver's objects with it.
  std::erase_if(objects_, [&](const auto& entry) { return ObjectOwner(entry.first) == player.number; });
  Queue([this, player] {
    if (callbacks_.onPlayerLeft) callbacks_.onPlayerLeft(player);
  });
}

void RoomClient::HandleRoomMessage(msg::HostChanged& m) {
  auto it = room_.players.find(m.host);
  // A host who is not in the player table is ignored, so room_.host keeps its last known player.
  if (it == room_.players.end()) return;
  room_.host = m.host;
  Queue([this, player = it->second] {
    if (callbacks_.onMasterClientSwitched) callbacks_.onMasterClientSwitched(player);
  });
}

void RoomClient::HandleRoomMessage(msg::RoomFlagsChanged& m) {
  room_.open = m.open;
  room_.visible = m.visible;
  Queue([this, open = m.open, visible = m.visible] {
    if (callbacks_.onRoomFlagsChanged) callbacks_.onRoomFlagsChanged(open, visible);
  });
}

void RoomClient::HandleRoomMessage(msg::RpcDelivered& m) {
  Queue([this, call = RpcCall{m.sender, m.serverTime, std::move(m.name), std::move(m.args)}] {
    if (callbacks_.onRpc) callbacks_.onRpc(call);
  });
}

void RoomClient::HandleRoomMessage(msg::ObjectCreated& m) {
  // The owner is stated twice, in the field and in the upper half of the id, and both must agree
  // and name a player in the room. Id 0x00030001 with owner 4 is dropped.
  if (ObjectOwner(m.objectId) != m.owner || !room_.players.contains(m.owner)) {
    ++stats_.malformedDropped;
    return;
  }
  // Reuses an entry that SendStream() may have made, so its sequence number goes on instead of
  // starting over.
  auto& object = objects_[m.objectId];
  object.info =
      NetObject{m.objectId, m.owner, m.prefab, m.position, m.rotation, m.group, m.owner == localNumber_};
  Queue([this, info = object.info] {
    if (callbacks_.onInstantiate) callbacks_.onInstantiate(info);
  });
}

void RoomClient::HandleRoomMessage(msg::StreamRelay& m) {
  auto it = objects_.find(m.objectId);
  // Covers objects not announced yet, those whose owner has left, and entries made by SendStream()
  // alone.
  if (it == objects_.end() || it->second.info.id == 0) {
    ++stats_.unknownObjectDropped;
    return;
  }
  auto& object = it->second;
  // Unreliable datagrams can overtake each other or arrive twice; only a later server stamp
  // moves the object on.
  if (object.heard && m.serverTime <= object.lastTimestamp) {
    ++stats_.staleStreamDropped;
    return;
  }
  object.heard = true;
  object.lastTimestamp = m.serverTime;
  Queue([this, update = StreamUpdate{m.objectId, object.info.owner, m.serverTime, std::move(m.values)}] {
    if (callbacks_.onStream) callbacks_.onStream(update);
  });
}

void RoomClient::HandleRoomMessage(msg::PlayerPropertyChanged& m) {
  auto it = room_.players.find(m.player);
  if (it == room_.players.end()) return;
  // Stored before the callback is queued, so the player passed to it already has the new value.
  it->second.properties[m.key] = m.value;
  Queue([this, player = it->second, key = m.key, value = m.value] {
    if (callbacks_.onPlayerPropertyChanged) callbacks_.onPlayerPropertyChanged(player, key, value);
  });
}

}  // namespace room
