#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where the game's HTTP server is and the key it wants. Read from the configuration file, then from
// the environment, which wins:
//
//   mowrace.json            {"server_url": "https://…/api", "api_key": "…", "embedded_port": 47831}
//   MOWRACE_SERVER_URL      the base address, scripts go under it after a "/"
//   MOWRACE_API_KEY         the access key
//   MOWRACE_EMBEDDED_PORT   the loopback port of the game's own server
//   MOWRACE_CONFIG          the configuration file itself, instead of <config dir>/mowrace/mowrace.json
//
// No address means "use the server built into the game". The built-in key only fits that server;
// the key is never printed, so none of these types can be streamed or formatted.
struct ServerSettings {
  static constexpr std::string_view kDefaultApiKey = "mowracelocal7k2q9x4vd";
  static constexpr int kDefaultEmbeddedPort = 47831;
  static constexpr std::chrono::milliseconds kDefaultTimeout{20000};

  // Absolute http(s) address without a trailing "/"; empty when none is configured.
  std::string serverUrl;
  std::string apiKey{kDefaultApiKey};
  int embeddedPort = kDefaultEmbeddedPort;
  std::chrono::milliseconds timeout = kDefaultTimeout;

  bool HasServerUrl() const { return !serverUrl.empty(); }

  // A variable's value, or nothing when it is unset or empty.
  using Environment = std::function<std::optional<std::string>(const char* name)>;
  static Environment ProcessEnvironment();

  // Throws std::runtime_error for a configuration file that exists but cannot be used, for a
  // MOWRACE_CONFIG that names a missing file, and for an address that is not http(s) or a port out of
  // range. The message names the setting, never its value.
  static ServerSettings Load();
  static ServerSettings Load(const Environment& environment);

  // $MOWRACE_CONFIG, else $XDG_CONFIG_HOME/mowrace/mowrace.json, else ~/.config/mowrace/mowrace.json.
  static std::filesystem::path ConfigFile(const Environment& environment);

  // "https://host/api/" → "https://host/api"; throws for anything but an http(s) address.
  static std::string NormalizedServerUrl(std::string_view url);

  // The share page beside a server's scripts, under the same prefix: "http://host:8080/api" →
  // "http://host:8080/share", "https://host/mowrace/api" (behind a proxy's path prefix) →
  // "https://host/mowrace/share". Empty for anything that is not an absolute address.
  static std::string SharePageOf(std::string_view serverUrl);
};

}  // namespace platform
