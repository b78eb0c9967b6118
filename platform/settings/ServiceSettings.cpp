#include "platform/settings/ServiceSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

namespace platform {
namespace {

std::runtime_error SettingError(const std::string& where, const std::string& what) {
  return std::runtime_error("service settings: " + where + ": " + what);
}

// Returns null for an absent section, which the Read functions accept, so ApplyFile needs no
// checks of its own. The pointer leads into `root` and is valid only while that document lives.
const nlohmann::json* Section(const nlohmann::json& root, const char* name, const std::string& where) {
  auto it = root.find(name);
  if (it == root.end()) return nullptr;
  if (!it->is_object()) throw SettingError(where, std::string("\"") + name + "\" is not an object");
  return &*it;
}

void ReadBool(const nlohmann::json* section, const char* key, bool& out, const std::string& where) {
  if (section == nullptr) return;
  auto it = section->find(key);
  if (it == section->end()) return;
  // Only JSON true and false pass; 1 or "on", which Switch accepts from the environment, are
  // errors in the file.
  if (!it->is_boolean()) throw SettingError(where, std::string("\"") + key + "\" is not true or false");
  out = it->get<bool>();
}

void ReadText(const nlohmann::json* section, const char* key, std::string& out, const std::string& where) {
  if (section == nullptr) return;
  auto it = section->find(key);
  if (it == section->end()) return;
  if (!it->is_string()) throw SettingError(where, std::string("\"") + key + "\" is not a text");
  out = it->get<std::string>();
}

void ReadAddress(const nlohmann::json* section, const char* key, std::string& out, bool mayBeEmpty,
                 const std::string& where) {
  // Starting from the current value makes an absent key look unchanged, so it returns before the
  // address check. An empty text is a change like others: it clears click_url, where mayBeEmpty is
  // true, but throws for page_url.
  std::string value = out;
  ReadText(section, key, value, where);
  if (value == out) return;
  if (!(mayBeEmpty && value.empty()) && !ServiceSettings::IsWebAddress(value)) {
    throw SettingError(where, std::string("\"") + key + "\" is not an http:// or https:// address");
  }
  out = value;
}

template <typename T>
void ReadNumber(const nlohmann::json* section, const char* key, T& out, double min, double max,
                const std::string& where) {
  if (section == nullptr) return;
  auto it = section->find(key);
  if (it == section->end()) return;
  if (!it->is_number()) throw SettingError(where, std::string("\"") + key + "\" is not a number");
  const double value = it->get<double>();
  if (!(value >= min && value <= max))
    throw SettingError(where, std::string("\"") + key + "\" is out of range");
  out = static_cast<T>(value);
}

void ApplyFile(const std::filesystem::path& file, ServiceSettings& s) {
  const std::string where = file.string();
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingError(where, "cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  const auto json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (json.is_discarded() || !json.is_object()) throw SettingError(where, "not a JSON object");

  const nlohmann::json* ads = Section(json, "ads", where);
  ReadBool(ads, "enabled", s.ads.enabled, where);
  ReadText(ads, "app_id", s.ads.appId, where);
  ReadText(ads, "unit_id", s.ads.unitId, where);
  ReadNumber(ads, "clip_seconds", s.ads.clipSeconds, 1.0, 120.0, where);
  ReadAddress(ads, "click_url", s.ads.clickUrl, /*mayBeEmpty=*/true, where);

  ReadBool(Section(json, "games", where), "sign_in", s.games.signIn, where);

  const nlohmann::json* analytics = Section(json, "analytics", where);
  ReadBool(analytics, "enabled", s.analytics.enabled, where);
  ReadNumber(analytics, "max_bytes", s.analytics.maxBytes, 1024.0, 1024.0 * 1024 * 1024, where);

  const nlohmann::json* share = Section(json, "share", where);
  if (share != nullptr && share->contains("page_url")) s.share.pageUrlSet = true;
  ReadAddress(share, "page_url", s.share.pageUrl, /*mayBeEmpty=*/false, where);
  ReadAddress(share, "store_url", s.share.storeUrl, /*mayBeEmpty=*/true, where);
  ReadText(share, "android_package", s.share.androidPackageName, where);
  ReadNumber(share, "apple_id", s.share.appleId, 0.0, 2147483647.0, where);
  ReadBool(share, "open_urls", s.share.openUrls, where);
}

// "on"/"off" style switches; anything else is a mistake worth stopping for.
bool Switch(const std::string& value, const char* name) {
  // Matching is exact and case-sensitive: "ON" falls through to the error.
  if (value == "1" || value == "on" || value == "true" || value == "yes") return true;
  if (value == "0" || value == "off" || value == "false" || value == "no") return false;
  throw SettingError(name, "expected on or off");
}

}  // namespace

std::string ServiceSettings::Share::StorePage() const {
  if (!storeUrl.empty()) return storeUrl;
  // A desktop player has no store app to hand "market://" links to; the store's web page is what opens.
  return "https://mowrace.example/store?id=" + androidPackageName;
}

ServiceSettings ServiceSettings::Load() {
  return Load(ServerSettings::ProcessEnvironment());
}

ServiceSettings ServiceSettings::Load(const ServerSettings::Environment& environment) {
  ServiceSettings settings;
  const std::filesystem::path file = ServerSettings::ConfigFile(environment);
  std::error_code ignored;
  if (environment("MOWRACE_CONFIG") || std::filesystem::exists(file, ignored)) ApplyFile(file, settings);

  if (auto v = environment("MOWRACE_ADS")) settings.ads.enabled = Switch(*v, "MOWRACE_ADS");
  if (auto v = environment("MOWRACE_SIGN_IN")) settings.games.signIn = Switch(*v, "MOWRACE_SIGN_IN");
  if (auto v = environment("MOWRACE_ANALYTICS")) settings.analytics.enabled = Switch(*v, "MOWRACE_ANALYTICS");
  if (auto v = environment("MOWRACE_SHARE_PAGE_URL")) {
    if (!IsWebAddress(*v)) throw SettingError("MOWRACE_SHARE_PAGE_URL", "not an http:// or https:// address");
    settings.share.pageUrl = *v;
    settings.share.pageUrlSet = true;
  }
  if (auto v = environment("MOWRACE_OPEN_URLS")) settings.share.openUrls = Switch(*v, "MOWRACE_OPEN_URLS");
  if (auto v = environment("MOWRACE_STORE_URL")) {
    if (!IsWebAddress(*v)) throw SettingError("MOWRACE_STORE_URL", "not an http:// or https:// address");
    settings.share.storeUrl = *v;
  }
  return settings;
}

// A check of form only, also used by SdlUrlOpener before it opens an address. The scheme must be
// in lower case.
bool ServiceSettings::IsWebAddress(std::string_view url) {
  std::size_t hostStart = 0;
  if (url.rfind("https://", 0) == 0) {
    hostStart = 8;
  } else if (url.rfind("http://", 0) == 0) {
    hostStart = 7;
  } else {
    return false;
  }
  if (url.size() <= hostStart || url[hostStart] == '/' || url[hostStart] == ':') return false;
  for (char c : url) {
    // As a signed char, bytes from 0x80 up would be negative and count as control characters;
    // unsigned, they pass.
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

}  // namespace platform
