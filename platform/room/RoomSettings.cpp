#include "platform/room/RoomSettings.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

std::runtime_error SettingError(const std::string& where, const std::string& what) {
  return std::runtime_error("room settings: " + where + ": " + what);
}

}  // namespace

RoomSettings RoomSettings::ParseAddress(std::string_view address, const std::string& where) {
  const auto colon = address.rfind(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 == address.size())
    throw SettingError(where, "not a host:port address");
  const std::string_view portText = address.substr(colon + 1);
  unsigned long port = 0;
  const auto [end, error] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
  if (error != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
    throw SettingError(where, "not a port number");
  std::string_view host = address.substr(0, colon);
  // "[::1]:7350" names an IPv6 host.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  RoomSettings settings;
  settings.host = std::string(host);
  settings.port = static_cast<std::uint16_t>(port);
  return settings;
}

RoomSettings RoomSettings::Load() {
  return Load(ServerSettings::ProcessEnvironment());
}

RoomSettings RoomSettings::Load(const ServerSettings::Environment& environment) {
  RoomSettings settings;
  const std::filesystem::path file = ServerSettings::ConfigFile(environment);
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) {
    const std::string where = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingError(where, "cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (json.is_discarded() || !json.is_object()) throw SettingError(where, "not a JSON object");
    if (const auto it = json.find("room_address"); it != json.end()) {
      if (!it->is_string()) throw SettingError(where, "\"room_address\" is not a text");
      if (!it->get_ref<const std::string&>().empty())
        settings = ParseAddress(it->get_ref<const std::string&>(), where + " \"room_address\"");
    }
  }
  if (auto address = environment(kEnvironmentVariable))
    settings = ParseAddress(*address, kEnvironmentVariable);
  return settings;
}

}  // namespace platform
