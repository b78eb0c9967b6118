/*
 * Reads values out of server replies without throwing on malformed JSON or unexpected types.
 * Loaders pass the body through ParseObject and then pick members by key with Int and Text, which
 * answer a missing member with nothing or empty text. TrackId works in the other direction and
 * formats a course id for a request.
 */
#include "game/server/ReplyJson.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdlib>
#include <limits>

namespace game {

std::optional<nlohmann::json> ReplyJson::ParseObject(std::string_view text) {
  auto parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return std::nullopt;
  return parsed;
}

std::optional<int> ReplyJson::Int(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    // Unsigned values are checked apart: read as int64_t, 18446744073709551615 would turn into -1
    // and pass the range check below.
    if (value.is_number_unsigned()) {
      const auto u = value.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
      return static_cast<int>(u);
    }
    const auto i = value.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(i);
  }
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin == end || (*begin == '-' && begin + 1 == end)) return std::nullopt;
    int out = 0;
    const auto [stop, error] = std::from_chars(begin, end, out);
    // The whole text must be used up: from_chars reads 12 from "12a" but stops early, so that is
    // refused. "+5" and " 5" fail too, as it skips neither plus signs nor blanks.
    if (error != std::errc() || stop != end) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

std::optional<int> ReplyJson::Int(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  const auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  return Int(*it);
}

std::string ReplyJson::Text(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return {};
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  // Any other kind comes back as its JSON text, so the number 12 gives "12"; the replace handler
  // keeps dump from throwing on invalid UTF-8.
  return it->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool ReplyJson::IsNullOrAbsent(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return true;
  const auto it = object.find(key);
  return it == object.end() || it->is_null();
}

// Four digits are a minimum, so 12345 stays whole. The id is widened before abs because the lowest
// int has no positive counterpart.
std::string ReplyJson::TrackId(int trackId) {
  // Zero-padded on the digits, the sign in front: -7 → "-0007".
  const std::string digits = fmt::format("{:04}", std::abs(static_cast<long long>(trackId)));
  return trackId < 0 ? "-" + digits : digits;
}

}  // namespace game
