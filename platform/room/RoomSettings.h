#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/ServerSettings.h"

namespace platform {

// Where the room service is. Read from the game's configuration file, then from the environment, which
// wins:
//
//   mowrace.json           {"room_address": "rooms.example.org:7350"}
//   MOWRACE_ROOM_ADDRESS   the same "host:port"
//
// No address means "use the room service built into the game" (started on loopback, or the one another
// copy of the game of this user already runs).
struct RoomSettings {
  static constexpr const char* kEnvironmentVariable = "MOWRACE_ROOM_ADDRESS";

  std::string host;
  std::uint16_t port = 0;

  bool HasAddress() const { return !host.empty(); }

  // Throws std::runtime_error for a configuration file that cannot be used or an address that is not
  // "host:port" with a port 1..65535; the message names the setting.
  static RoomSettings Load();
  static RoomSettings Load(const ServerSettings::Environment& environment);

  // "host:port" → the two parts; throws std::runtime_error naming `where` otherwise.
  static RoomSettings ParseAddress(std::string_view address, const std::string& where);
};

}  // namespace platform
