#pragma once

#include <functional>
#include <string>

#include "room/RoomTypes.h"

namespace room {

// What the client tells the game. Every callback runs on the thread that calls
// RoomClient::Service(), from inside that call; unset callbacks are skipped.
struct RoomCallbacks {
  // The transport is up; the greeting with the application version is on its way.
  std::function<void()> onConnectedService;
  // The service accepted the greeting: matchmaking may start.
  std::function<void()> onConnectedMaster;
  // The clock estimate has its first round of samples; ServerTime() is now meaningful.
  std::function<void(double serverTime)> onClockSynced;

  // Exactly one of these three ends every Connect().
  std::function<void(DisconnectCause)> onConnectFailed;   // never got through to the service
  std::function<void(DisconnectCause)> onConnectionLost;  // an established connection failed
  std::function<void()> onDisconnected;                   // after our own Disconnect()

  std::function<void(ErrorCode)> onJoinRandomFailed;
  std::function<void(ErrorCode)> onCreateRoomFailed;
  // Raised just before onJoinedRoom when this client made the room.
  std::function<void()> onCreatedRoom;
  std::function<void(const RoomInfo&)> onJoinedRoom;
  std::function<void()> onLeftRoom;
  std::function<void(const Player&)> onPlayerEntered;
  std::function<void(const Player&)> onPlayerLeft;
  std::function<void(const Player& newHost)> onMasterClientSwitched;
  std::function<void(bool open, bool visible)> onRoomFlagsChanged;

  std::function<void(const RpcCall&)> onRpc;
  std::function<void(const NetObject&)> onInstantiate;
  std::function<void(const StreamUpdate&)> onStream;
  std::function<void(const Player& target, const std::string& key, const Value& value)>
      onPlayerPropertyChanged;
};

}  // namespace room
