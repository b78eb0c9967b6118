/*
 * Drives a RoomClient through matchmaking from its own callbacks and keeps a record of what they
 * report. Matchmake only starts the connection: reaching the master triggers a random join, and a
 * failed join triggers creating a room. PumpUntil services the clients between checks of a
 * condition, which can read those records.
 */
#include "tests/integration/room/RecordingClient.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace room::test {

// The callbacks hold this, so the recorder must stay at one address while its client can still
// call them.
RecordingClient::RecordingClient(std::string playerName) : name(std::move(playerName)) {
  auto& cb = client.Callbacks();
  auto count = [this] {
    const auto* room = client.Room();
    // Without a room the count is recorded as 0, so each call adds exactly one entry.
    memberCounts.push_back(room ? room->PlayerCount() : 0);
  };
  cb.onConnectedService = [this] { events.push_back("connectedService"); };
  cb.onConnectedMaster = [this] {
    events.push_back("connectedMaster");
    client.JoinRandomRoom();
  };
  cb.onJoinRandomFailed = [this](ErrorCode) {
    events.push_back("joinRandomFailed");
    // capacity is read when the join fails, so Matchmake must store it before connecting.
    client.CreateRoom({"", capacity, {{"isPlahGame", false}}, true, true});
  };
  cb.onCreateRoomFailed = [this](ErrorCode) { events.push_back("createRoomFailed"); };
  cb.onCreatedRoom = [this] { events.push_back("createdRoom"); };
  cb.onJoinedRoom = [this, count](const RoomInfo&) {
    events.push_back("joinedRoom");
    count();
  };
  cb.onLeftRoom = [this] { events.push_back("leftRoom"); };
  cb.onPlayerEntered = [this, count](const Player&) {
    events.push_back("playerEntered");
    count();
  };
  cb.onPlayerLeft = [this, count](const Player&) {
    events.push_back("playerLeft");
    count();
  };
  cb.onMasterClientSwitched = [this](const Player& p) {
    events.push_back("masterClientSwitched");
    hostSwitches.push_back(p.number);
  };
  cb.onClockSynced = [this](double) { events.push_back("clockSynced"); };
  cb.onRpc = [this](const RpcCall& call) { rpcs.push_back(call); };
  cb.onInstantiate = [this](const NetObject& o) { objects.push_back(o); };
  cb.onStream = [this](const StreamUpdate& u) { streams.push_back(u); };
  cb.onConnectFailed = [this](DisconnectCause c) {
    events.push_back("connectFailed");
    endings.push_back(c);
  };
  cb.onConnectionLost = [this](DisconnectCause c) {
    events.push_back("connectionLost");
    endings.push_back(c);
  };
  cb.onDisconnected = [this] {
    events.push_back("disconnected");
    // This callback brings no cause of its own, so ClientRequest is recorded to give endings an
    // entry here too.
    endings.push_back(DisconnectCause::ClientRequest);
  };
}

void RecordingClient::Matchmake(std::uint16_t port, int roomCapacity, const std::string& version) {
  capacity = roomCapacity;
  ConnectSettings settings;
  settings.port = port;
  settings.appVersion = version;
  settings.playerName = name;
  settings.playerProperties = {{"score", 0}};
  client.Connect(settings);
}

int RecordingClient::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

bool PumpUntil(std::initializer_list<RecordingClient*> clients, const std::function<bool()>& done,
               double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the clock and before any servicing, so one that already holds
  // returns true at once. It runs on each pass, so it may also pump peers that are not in the
  // list.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    for (auto* c : clients) c->client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

}  // namespace room::test
