#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/net/ServerSettings.h"

namespace backend {
class EmbeddedServer;
}

namespace game {

// The server the game talks to when nobody configured one: the game's own HTTP server, run inside the
// process on loopback, so rankings, records and ghosts work on one machine with no setup. The object
// owns that server; keep it alive for as long as the channel is used.
//
//   auto settings = platform::ServerSettings::Load();
//   auto services = game::EmbeddedServices::StartIfNeeded(settings, dataDir);
//   communication->Configure(services.ChannelSettings());
class EmbeddedServices {
 public:
  static constexpr const char* kDatabaseFile = "server.sqlite";

  enum class Source {
    Configured,  // a server address was configured; nothing runs here
    Started,     // this process runs the server
    Reused,      // another copy of the game already serves on the port, with the same key
  };

  // With a configured address, only hands it back. Otherwise serves on 127.0.0.1:embeddedPort with the
  // database in `dataDir` (created when missing), or reuses the server another copy of the game already
  // runs there. When the port is held by anything else, a free port is taken instead. Throws when the
  // database cannot be opened or no port at all can be bound.
  static EmbeddedServices StartIfNeeded(const platform::ServerSettings& settings,
                                        const std::filesystem::path& dataDir);

  EmbeddedServices(EmbeddedServices&&) noexcept;
  EmbeddedServices& operator=(EmbeddedServices&&) noexcept;
  ~EmbeddedServices();

  const std::string& BaseUrl() const { return settings_.serverUrl; }
  Source source() const { return source_; }
  // The settings with the address filled in: what the channel should be configured with.
  const platform::ServerSettings& ChannelSettings() const { return settings_; }

  // Whether a game server answers at `baseUrl` and accepts `apiKey`.
  static bool Answers(const std::string& baseUrl, const std::string& apiKey);

 private:
  EmbeddedServices(platform::ServerSettings settings, Source source,
                   std::unique_ptr<backend::EmbeddedServer> server);

  platform::ServerSettings settings_;
  Source source_ = Source::Configured;
  std::unique_ptr<backend::EmbeddedServer> server_;
};

}  // namespace game
