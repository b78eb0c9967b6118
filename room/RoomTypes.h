#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "room/Protocol.h"
#include "room/Value.h"

namespace room {

struct Player {
  std::int32_t number = 0;  // unique within the room, never reused while it lives
  std::string name;
  Properties properties;
  bool isLocal = false;
};

struct RoomInfo {
  std::string name;
  int maxPlayers = 0;
  bool open = true;
  bool visible = true;
  Properties properties;
  std::int32_t host = 0;
  std::map<std::int32_t, Player> players;

  int PlayerCount() const { return static_cast<int>(players.size()); }
};

struct RoomOptions {
  std::string name;  // empty: the service assigns one
  int maxPlayers = 2;
  Properties properties;
  bool open = true;
  bool visible = true;
};

struct RpcCall {
  std::int32_t sender = 0;
  double serverTime = 0;  // when the server relayed it (the local clock estimate for local delivery)
  std::string name;
  ValueList args;
};

struct NetObject {
  std::uint32_t id = 0;
  std::int32_t owner = 0;
  std::string prefab;
  Vec3 position;
  Quat rotation;
  std::uint8_t group = 0;
  bool isMine = false;
};

struct StreamUpdate {
  std::uint32_t objectId = 0;
  std::int32_t owner = 0;
  double serverTime = 0;  // stamped by the server; later updates always carry later times
  std::vector<float> values;
};

// How a connection ended; exactly one of the client's ending callbacks carries it.
using DisconnectCause = DisconnectReason;

const char* ToString(DisconnectCause cause);
const char* ToString(ErrorCode code);

}  // namespace room
