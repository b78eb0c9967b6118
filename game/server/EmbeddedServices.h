#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/ServerSettings.h"
#include "platform/prefs/PortAnnouncement.h"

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
//
// Loopback is open to every user of the machine, so a running server is announced only to its own user:
// <dataDir>/run/embedded-server.json (folder 0700, file 0600) holds its port and a random key made when
// it started. Another copy of the game reuses that server only when the file passes those checks, the
// port's listener belongs to this user and the server accepts the key; anything else on any port is
// left alone.
//
// A copy that reuses another copy's server watches it: when that copy closes and its server goes, this
// one starts the server itself on the same SQLite file, on the same port and with the same key when
// it can (so requests simply go on), and announces it for the copies still running. Only when the
// port is taken meanwhile does the address change; TakeChangedSettings then hands the new one over.
class EmbeddedServices {
 public:
  static constexpr const char* kDatabaseFile = "server.sqlite";
  static constexpr const char* kRunFolder = "run";
  static constexpr const char* kServerFile = "embedded-server.json";

  enum class Source {
    Configured,  // a server address was configured; nothing runs here
    Started,     // this process runs the server
    Reused,      // another copy of the game of this user runs it, announced in the server file
    TookOver,    // another copy ran it and closed; this process runs it since
  };

  // How often a reused server is checked for being there.
  static constexpr std::chrono::milliseconds kWatchInterval{250};

  // With a configured address, only hands it back. Otherwise reuses the server the server file names
  // when it passes the checks above, or serves on 127.0.0.1 with the database in `dataDir` (created
  // when missing): on settings.embeddedPort when that is free, else on any free port, with a new random
  // key unless a key was configured. Throws when the database cannot be opened or no port at all can
  // be bound.
  static EmbeddedServices StartIfNeeded(const platform::ServerSettings& settings,
                                        const std::filesystem::path& dataDir);

  EmbeddedServices(EmbeddedServices&&) noexcept;
  EmbeddedServices& operator=(EmbeddedServices&&) noexcept;
  // A started server stops, and its announcement is withdrawn if it is still the one in the file.
  ~EmbeddedServices();

  std::string BaseUrl() const { return ChannelSettings().serverUrl; }
  // The share page of the server started or reused here ("http://127.0.0.1:PORT/share"); empty for a
  // configured server, whose public address only its own settings know.
  std::string ShareUrl() const;
  Source source() const;
  // The settings with the address and key filled in: what the channel should be configured with.
  platform::ServerSettings ChannelSettings() const;
  // After a take-over that had to move to another port, once: the settings to configure the channel
  // with anew. Called from the game's frame; nothing while the address is unchanged.
  std::optional<platform::ServerSettings> TakeChangedSettings();
  // Why the server could not be announced to other copies of the game; empty when it was.
  const std::string& announceProblem() const { return announceProblem_; }

  // Whether a game server answers at `baseUrl` and accepts `apiKey`.
  static bool Answers(const std::string& baseUrl, const std::string& apiKey);
  static std::filesystem::path ServerFile(const std::filesystem::path& dataDir);

 private:
  EmbeddedServices(platform::ServerSettings settings, Source source,
                   std::unique_ptr<backend::EmbeddedServer> server);

  class Handover;

  platform::ServerSettings settings_;
  Source source_ = Source::Configured;
  std::unique_ptr<backend::EmbeddedServer> server_;
  platform::OwnAnnouncement announcement_;
  std::string announceProblem_;
  // Watches a reused server and takes over when it goes; only for Source::Reused.
  std::unique_ptr<Handover> handover_;
};

}  // namespace game
