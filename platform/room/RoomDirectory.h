#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/net/ServerSettings.h"
#include "platform/room/RoomSettings.h"
#include "sim/contract/ServerContract.h"

namespace platform {

// Which room service to join, asked of the game's HTTP server: with a fleet of room services the
// server hands out the least-loaded live one (its "get_room_service" script).
struct RoomDirectoryAnswer {
  // Nothing when the server named none, or could not be asked: the caller keeps its default.
  std::optional<RoomSettings> address;
  // Why there is no address, for the log; empty when the server simply has no room service to name.
  std::string problem;
};

class RoomDirectory {
 public:
  static constexpr const char* kScript = game::contract::script::kGetRoomService;
  static constexpr std::chrono::milliseconds kTimeout{3000};

  // Blocks for one request (at most kTimeout): call it off the frame loop. A server settings without
  // an address asks nobody.
  static RoomDirectoryAnswer Ask(const ServerSettings& server);
};

}  // namespace platform
