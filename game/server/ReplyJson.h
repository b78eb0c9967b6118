#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Reading the server's replies without trusting them: every accessor answers "not there" instead of
// throwing, so a garbled reply ends up as the endpoint's empty result rather than a crash.
class ReplyJson {
 public:
  // The reply as a JSON object, or nothing for an empty, truncated or non-object body.
  static std::optional<nlohmann::json> ParseObject(std::string_view text);

  // A JSON integer, or a text of decimal digits (with an optional leading '-'), that fits an int.
  // Many ids and counts come as digit strings, and the server is allowed either form.
  static std::optional<int> Int(const nlohmann::json& value);
  static std::optional<int> Int(const nlohmann::json& object, std::string_view key);

  // A member's text form: a JSON string as its bare text, null or absent as "", anything else as its
  // JSON text.
  static std::string Text(const nlohmann::json& object, std::string_view key);

  static bool IsNullOrAbsent(const nlohmann::json& object, std::string_view key);

  // Course ids go out as four digits: 7 → "0007".
  static std::string TrackId(int trackId);
};

}  // namespace game
