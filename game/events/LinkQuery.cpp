#include "game/events/LinkQuery.h"

#include <charconv>
#include <cstdint>

namespace game {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Length of the line break starting at `at` (LF, CR, and U+2028/U+2029 in UTF-8), 0 when there is none.
size_t LineBreakAt(std::string_view text, size_t at) {
  const char c = text[at];
  if (c == '\n' || c == '\r') return 1;
  if (static_cast<unsigned char>(c) == 0xE2 && at + 2 < text.size() &&
      static_cast<unsigned char>(text[at + 1]) == 0x80 &&
      (static_cast<unsigned char>(text[at + 2]) == 0xA8 || static_cast<unsigned char>(text[at + 2]) == 0xA9))
    return 3;
  return 0;
}

size_t LineEnd(std::string_view text, size_t from) {
  for (size_t i = from; i < text.size(); ++i)
    if (LineBreakAt(text, i) != 0) return i;
  return text.size();
}

size_t DigitRun(std::string_view text, size_t from) {
  size_t end = from;
  while (end < text.size() && IsDigit(text[end])) ++end;
  return end - from;
}

std::optional<int> ToInt32(std::string_view digits) {
  std::int32_t value = 0;
  auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ChallengeQuery> ParseChallengeQuery(std::string_view link) {
  static constexpr std::string_view kUser = "user_id=";
  static constexpr std::string_view kTrack = "&track_id=";
  for (size_t at = link.find(kUser); at != std::string_view::npos; at = link.find(kUser, at + 1)) {
    const size_t userFrom = at + kUser.size();
    const size_t userLength = DigitRun(link, userFrom);
    if (userLength == 0) continue;
    // Anything but a line break may stand between the two; the last track key on the line counts.
    const size_t searchFrom = userFrom + userLength;
    const size_t lineEnd = LineEnd(link, searchFrom);
    const std::string_view line = link.substr(searchFrom, lineEnd - searchFrom);
    size_t track = line.rfind(kTrack);
    while (track != std::string_view::npos && DigitRun(line, track + kTrack.size()) == 0)
      track = track == 0 ? std::string_view::npos : line.rfind(kTrack, track - 1);
    if (track == std::string_view::npos) continue;
    const size_t trackFrom = track + kTrack.size();
    const std::optional<int> userId = ToInt32(link.substr(userFrom, userLength));
    const std::optional<int> trackId = ToInt32(line.substr(trackFrom, DigitRun(line, trackFrom)));
    if (!userId || !trackId) return std::nullopt;
    return ChallengeQuery{*userId, *trackId};
  }
  return std::nullopt;
}

std::optional<int> ParseEventQuery(std::string_view link) {
  static constexpr std::string_view kEvent = "event_id=";
  for (size_t at = link.find(kEvent); at != std::string_view::npos; at = link.find(kEvent, at + 1)) {
    const size_t from = at + kEvent.size();
    const size_t length = DigitRun(link, from);
    if (length == 0) continue;
    return ToInt32(link.substr(from, length));
  }
  return std::nullopt;
}

}  // namespace game
