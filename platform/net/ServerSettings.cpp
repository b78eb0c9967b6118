#include "platform/net/ServerSettings.h"

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

constexpr const char* kConfigEnv = "MOWRACE_CONFIG";
constexpr const char* kServerUrlEnv = "MOWRACE_SERVER_URL";
constexpr const char* kApiKeyEnv = "MOWRACE_API_KEY";
constexpr const char* kEmbeddedPortEnv = "MOWRACE_EMBEDDED_PORT";

std::runtime_error SettingError(const std::string& where, const std::string& what) {
  return std::runtime_error("server settings: " + where + ": " + what);
}

// Takes a long long so the range is tested before narrowing; 4294967297 cut to 32 bits first would
// pass as port 1.
int ValidPort(long long port, const std::string& where) {
  if (port < 1 || port > 65535) throw SettingError(where, "not a port number");
  return static_cast<int>(port);
}

int ParsePort(const std::string& text, const std::string& where) {
  std::size_t used = 0;
  long long port = 0;
  try {
    // stoll stops at the first character that is not a digit, so the count in `used` is compared
    // with the length below: "80abc" gives 80 with 2 of 5 characters used and is refused.
    port = std::stoll(text, &used);
  } catch (const std::exception&) {
    throw SettingError(where, "not a port number");
  }
  if (used != text.size()) throw SettingError(where, "not a port number");
  return ValidPort(port, where);
}

void ApplyFile(const std::filesystem::path& file, ServerSettings& settings) {
  const std::string where = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingError(where, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, so it and valid JSON of another
  // kind, such as [1], end in the same error.
  const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) throw SettingError(where, "not a JSON object");

  if (const auto it = json.find("server_url"); it != json.end()) {
    if (!it->is_string()) throw SettingError(where, "\"server_url\" is not a text");
    // An empty address is accepted and leaves the default in place, whereas an empty "api_key" is
    // an error.
    if (!it->get_ref<const std::string&>().empty()) {
      settings.serverUrl = ServerSettings::NormalizedServerUrl(it->get_ref<const std::string&>());
    }
  }
  if (const auto it = json.find("api_key"); it != json.end()) {
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      throw SettingError(where, "\"api_key\" is not a non-empty text");
    }
    settings.apiKey = it->get<std::string>();
  }
  if (const auto it = json.find("embedded_port"); it != json.end()) {
    if (!it->is_number_integer()) throw SettingError(where, "\"embedded_port\" is not a port number");
    settings.embeddedPort = ValidPort(it->get<long long>(), where + " \"embedded_port\"");
  }
}

}  // namespace

ServerSettings::Environment ServerSettings::ProcessEnvironment() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
}

ServerSettings ServerSettings::Load() {
  return Load(ProcessEnvironment());
}

ServerSettings ServerSettings::Load(const Environment& environment) {
  ServerSettings settings;
  const std::filesystem::path file = ConfigFile(environment);
  std::error_code ignored;
  // A file named by the variable is applied without an existence test, so a missing one makes
  // ApplyFile throw. The default file is optional, and a failed lookup counts as absent because
  // the error_code overload does not throw.
  if (environment(kConfigEnv) || std::filesystem::exists(file, ignored)) ApplyFile(file, settings);

  if (auto url = environment(kServerUrlEnv)) settings.serverUrl = NormalizedServerUrl(*url);
  if (auto key = environment(kApiKeyEnv)) settings.apiKey = std::move(*key);
  if (auto port = environment(kEmbeddedPortEnv)) settings.embeddedPort = ParsePort(*port, kEmbeddedPortEnv);
  return settings;
}

std::filesystem::path ServerSettings::ConfigFile(const Environment& environment) {
  if (auto explicitFile = environment(kConfigEnv)) return *explicitFile;
  std::filesystem::path base;
  if (auto xdg = environment("XDG_CONFIG_HOME")) {
    base = *xdg;
  } else if (auto home = environment("HOME")) {
    base = std::filesystem::path(*home) / ".config";
  } else {
    base = ".";
  }
  return base / "mowrace" / "mowrace.json";
}

std::string ServerSettings::SharePageOf(std::string_view serverUrl) {
  const std::size_t scheme = serverUrl.find("://");
  if (scheme == std::string_view::npos) return "";
  const std::size_t hostEnd = serverUrl.find_first_of("/?#", scheme + 3);
  if (hostEnd == std::string_view::npos) return std::string(serverUrl) + "/share";
  // The scripts' folder is the last part of the path; the page sits beside it.
  std::string_view path = serverUrl.substr(hostEnd, serverUrl.find_first_of("?#", hostEnd) - hostEnd);
  while (!path.empty() && path.back() == '/') path.remove_suffix(1);
  const std::size_t last = path.rfind('/');
  path = path.substr(0, last == std::string_view::npos ? 0 : last);
  return std::string(serverUrl.substr(0, hostEnd)) + std::string(path) + "/share";
}

std::string ServerSettings::NormalizedServerUrl(std::string_view url) {
  std::string out(url);
  while (!out.empty() && out.back() == '/') out.pop_back();
  const bool http = out.rfind("http://", 0) == 0 && out.size() > 7;
  const bool https = out.rfind("https://", 0) == 0 && out.size() > 8;
  if (!http && !https) throw SettingError("server address", "not an http:// or https:// address");
  return out;
}

}  // namespace platform
