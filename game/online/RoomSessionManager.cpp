#include "game/online/RoomSessionManager.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "game/online/NetView.h"

namespace game {

void RoomSessionManager::Configure(std::unique_ptr<platform::RoomService> service, AddressSource address) {
  if (service_) service_->Disconnect();
  service_ = std::move(service);
  address_ = std::move(address);
  if (service_) service_->SetCallbacks(MakeCallbacks());
}

void RoomSessionManager::Awake() {
  SetState(State::NotConnect);
}

void RoomSessionManager::Update() {
  Pump();
}

void RoomSessionManager::OnDestroy() {
  // The lookup is bounded by its request's time-out; its answer is no longer wanted.
  if (lookup_.valid()) lookup_.wait();
  if (service_) {
    // Said goodbye so the other player sees us gone at once, not after the time-out.
    service_->Disconnect();
    service_->Service();
    service_->SetCallbacks({});
  }
}

void RoomSessionManager::Pump() {
  FinishLookup();
  if (service_) service_->Service();
}

void RoomSessionManager::SetState(State s) {
  state = s;
  onChangeState(s);
}

void RoomSessionManager::SetPlayerProperty(const std::string& key, const room::Value& value) {
  playerProperties_[key] = value;
  if (service_) service_->SetPlayerProperty(0, key, value);
}

bool RoomSessionManager::Connect() {
  if (state != State::NotConnect || !service_ || !address_) return false;
  lastFailure.reset();
  if (lookup_.valid()) {
    // A search called off while the tier was asked, and started again: that answer will do.
    if (!lookupCancelled_) return false;
    lookupCancelled_ = false;
    return true;
  }
  if (directory_) {
    lookupCancelled_ = false;
    lookup_ = std::async(std::launch::async, directory_);
    return true;
  }
  platform::RoomSettings address;
  try {
    address = address_();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace: no room service: %s\n", e.what());
    SetState(State::NotConnect);
    return false;
  }
  return ConnectTo(address);
}

void RoomSessionManager::FinishLookup() {
  if (!lookup_.valid() || lookup_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  std::optional<platform::RoomSettings> found;
  try {
    found = lookup_.get();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace: the room directory failed: %s\n", e.what());
  }
  if (lookupCancelled_) return;
  platform::RoomSettings address;
  try {
    address = found ? *found : address_();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace: no room service: %s\n", e.what());
    SetState(State::NotConnect);
    return;
  }
  ConnectTo(address);
}

bool RoomSessionManager::ConnectTo(const platform::RoomSettings& address) {
  room::ConnectSettings settings;
  settings.host = address.host;
  settings.port = address.port;
  settings.appVersion = GAME_VERSION;
  settings.playerName = playerName_;
  settings.playerProperties = playerProperties_;
  settings.disconnectTimeoutMs = DISCONNECT_TIMEOUT_MS;
  settings.resendLimit = MAX_RESENDS;
  settings.streamRate = SEND_RATE_ON_SERIALIZE;
  // The phone's background time-out has no desktop counterpart: a window in the background keeps
  // running, and a silent connection is bounded by the disconnect time-out alone.
  if (!service_->Connect(settings)) {
    SetState(State::NotConnect);
    return false;
  }
  return true;
}

void RoomSessionManager::LeaveRoom() {
  if (service_) service_->LeaveRoom();
}

void RoomSessionManager::Disconnect() {
  if (lookup_.valid() && !lookupCancelled_) {
    // Still asking where to go: the answer is dropped when it comes, and nothing was connected.
    lookupCancelled_ = true;
    SetState(State::NotConnect);
    return;
  }
  if (service_) service_->Disconnect();
}

void RoomSessionManager::RaiseRoomMembers() {
  const room::RoomInfo* room = Room();
  if (room == nullptr) return;
  SetRoomMemberNum(room->PlayerCount(), room->maxPlayers);
}

void RoomSessionManager::DeliverRpc(const room::RpcCall& call) {
  // Views are few and calls are rare; each view of this session that knows the name runs it.
  for (NetView* view : engine::FindObjectsOfType<NetView>())
    if (view->Session() == this) view->Deliver(call);
}

room::RoomCallbacks RoomSessionManager::MakeCallbacks() {
  room::RoomCallbacks c;
  c.onConnectedService = [this] { SetState(State::ConnectedService); };
  c.onConnectFailed = [this](room::DisconnectCause cause) {
    lastFailure = cause;
    SetState(State::NotConnect);
  };
  c.onDisconnected = [this] { SetState(State::NotConnect); };
  c.onConnectionLost = [this](room::DisconnectCause cause) {
    lastFailure = cause;
    onConnectFail();
    SetState(State::NotConnect);
  };
  c.onConnectedMaster = [this] {
    SetState(State::ConnectedMasterServer);
    service_->JoinRandomRoom({});
  };
  c.onJoinRandomFailed = [this](room::ErrorCode) {
    room::RoomOptions options;
    options.maxPlayers = ROOM_CAPACITY;
    options.properties[ROOM_PROPERTY] = false;
    service_->CreateRoom(options);
  };
  c.onCreateRoomFailed = [this](room::ErrorCode code) {
    // The service is full: nothing to wait for, so say so and let the lobby search again.
    std::fprintf(stderr, "mowrace: the room service cannot open a room: %s\n", room::ToString(code));
    service_->Disconnect();
  };
  c.onJoinedRoom = [this](const room::RoomInfo& room) {
    SetState(State::JoinedRoom);
    SetName(playerName_);
    SetRoomName(room.name);
    SetRoomMemberNum(room.PlayerCount(), room.maxPlayers);
  };
  c.onLeftRoom = [this] {
    SetState(State::ConnectedMasterServer);
    SetName("");
    SetRoomName("");
    SetRoomMemberNum(0, 0);
  };
  c.onPlayerEntered = [this](const room::Player&) { RaiseRoomMembers(); };
  c.onPlayerLeft = [this](const room::Player& player) {
    RaiseRoomMembers();
    onPlayerLeft(player);
  };
  c.onRpc = [this](const room::RpcCall& call) { DeliverRpc(call); };
  c.onInstantiate = [this](const room::NetObject& object) { onNetObject(object); };
  c.onStream = [this](const room::StreamUpdate& update) { onStream(update); };
  return c;
}

}  // namespace game
