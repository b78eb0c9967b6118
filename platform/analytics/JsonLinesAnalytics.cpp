#include "platform/analytics/JsonLinesAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/UtcTime.h"

namespace platform {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, std::uintmax_t maxBytes, bool enabled)
    : file_(std::move(file)), maxBytes_(maxBytes), enabled_(enabled), clock_(&JsonLinesAnalytics::NowUtc) {
  std::error_code ignored;
  if (enabled_ && file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
}

std::filesystem::path JsonLinesAnalytics::previousFile() const {
  std::filesystem::path previous = file_;
  previous += ".1";
  return previous;
}

bool JsonLinesAnalytics::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  if (!((name[0] >= 'a' && name[0] <= 'z') || (name[0] >= 'A' && name[0] <= 'Z'))) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return false;
  }
  return true;
}

std::string JsonLinesAnalytics::NowUtc() {
  return platform::NowUtc();
}

void JsonLinesAnalytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
  if (!enabled_) return;
  if (!IsValidName(name)) {
    ++dropped_;
    return;
  }
  nlohmann::json params = nlohmann::json::object();
  for (const AnalyticsParameter& p : parameters) {
    // One bad parameter name drops the whole event, not just that parameter. Of two parameters
    // with the same name the later value stays.
    if (!IsValidName(p.name)) {
      ++dropped_;
      return;
    }
    std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
  }
  nlohmann::ordered_json line;
  line["time"] = clock_();
  line["event"] = std::string(name);
  line["parameters"] = params;
  // Player-typed text may not be valid UTF-8; such bytes become U+FFFD rather than losing the event.
  std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  text.push_back('\n');
  // Such a line would not fit even in an empty file, so rotating could not help.
  if (text.size() > maxBytes_) {
    ++dropped_;
    return;
  }

  std::error_code ec;
  const std::uintmax_t size = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
  // With a cap of 1000 and 950 bytes on file, a 50-byte line still fits exactly, while a 60-byte
  // line rotates first. If the rename fails the file is deleted instead, giving up old events to
  // keep the cap.
  if (!ec && size + text.size() > maxBytes_) {
    std::filesystem::rename(file_, previousFile(), ec);
    if (ec) std::filesystem::remove(file_, ec);
  }
  std::ofstream out(file_, std::ios::binary | std::ios::app);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  out.flush();
  if (!out) ++dropped_;
}

}  // namespace platform
