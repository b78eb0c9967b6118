#pragma once

#include <string>
#include <string_view>

namespace platform {

// A link opened from outside the game ("mowrace://challenge?user_id=12&track_id=3",
// "mowrace://event?event_id=2"), read into what the game acts on. The query is classified the way the
// game's link event reads it: a challenge is "user_id=<digits>…&track_id=<digits>" anywhere in it,
// tried first; otherwise an event is "event_id=<digits>"; every number must fit a 32-bit int, or that
// form does not match. Only the query travels on; the host part ("challenge", "event") is a label for
// people reading the link.
struct IncomingLink {
  enum class Kind { None, Challenge, Event };

  static constexpr const char* kScheme = "mowrace";
  // Links longer than this are refused whole: no share page ever makes one, and the query ends up in
  // popups and log lines.
  static constexpr size_t kMaxLength = 1024;

  Kind kind = Kind::None;
  std::string query;  // the text after the first '?', as it arrived
  int userId = 0;
  int trackId = 0;
  int eventId = 0;

  bool Usable() const { return kind != Kind::None; }

  // Whether a command-line argument is meant as a link: it begins with "mowrace:" (any letter case).
  static bool HasOurScheme(std::string_view text);
  // A whole link. Kind::None for another scheme, no query, a control character or a byte outside
  // printable ASCII, an overlong link, or a query of neither form.
  static IncomingLink Parse(std::string_view link);
  // The query alone, under the same rules (what one running game receives from another).
  static IncomingLink FromQuery(std::string_view query);

  // The link that opens this challenge in the game.
  static std::string ChallengeLink(int userId, int trackId);
};

}  // namespace platform
