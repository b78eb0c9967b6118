#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/prefs/PortAnnouncement.h"
#include "platform/room/RoomSettings.h"

namespace room {
class RoomServer;
}

namespace platform {

// The room service the game uses when nobody configured one: our room server run inside the process on
// loopback, so two copies of the game on one machine meet with no set-up. The object owns that server;
// keep it alive for as long as the game may race online.
//
// Loopback is open to every user of the machine, so a running service is announced only to its own user:
// <dataDir>/run/embedded-room.json (folder 0700, file 0600) holds its port and process. Another copy of
// the game reuses that service only when the file passes those checks, the port's socket belongs to this
// user and a room service greets there; anything else is left alone and a
// service of our own is started on a free port.
class EmbeddedRoom {
 public:
  static constexpr const char* kRunFolder = "run";
  static constexpr const char* kRoomFile = "embedded-room.json";

  enum class Source {
    Configured,  // an address was configured; nothing runs here
    Started,     // this process runs the service
    Reused,      // another copy of the game of this user runs it
  };

  // With a configured address, only hands it back. Throws std::runtime_error when no port at all can
  // be bound.
  static EmbeddedRoom StartIfNeeded(const RoomSettings& settings, const std::filesystem::path& dataDir,
                                    const std::string& appVersion);

  EmbeddedRoom(EmbeddedRoom&&) noexcept;
  EmbeddedRoom& operator=(EmbeddedRoom&&) noexcept;
  // A started service stops, and its announcement is withdrawn if it is still the one in the file.
  ~EmbeddedRoom();

  // Where to connect.
  const RoomSettings& Address() const { return address_; }
  Source source() const { return source_; }
  // Why the service could not be announced to other copies of the game; empty when it was.
  const std::string& announceProblem() const { return announceProblem_; }

  // Whether a room service greets a client of `appVersion` at host:port within `timeout`.
  static bool Answers(const std::string& host, std::uint16_t port, const std::string& appVersion,
                      std::chrono::milliseconds timeout);
  static std::filesystem::path RoomFile(const std::filesystem::path& dataDir);

 private:
  EmbeddedRoom(RoomSettings address, Source source, std::unique_ptr<room::RoomServer> server);

  RoomSettings address_;
  Source source_ = Source::Configured;
  std::unique_ptr<room::RoomServer> server_;
  OwnAnnouncement announcement_;
  std::string announceProblem_;
};

}  // namespace platform
