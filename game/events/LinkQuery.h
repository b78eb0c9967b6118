#pragma once

#include <optional>
#include <string_view>

namespace game {

// The two forms a game link carries, read anywhere in the link's text:
//   challenge "user_id=<digits>…&track_id=<digits>" (the track after the user, on the same line),
//   event     "event_id=<digits>".
// Every number must fit a 32-bit signed integer, or the form does not match.
struct ChallengeQuery {
  int userId = 0;
  int trackId = 0;
};

std::optional<ChallengeQuery> ParseChallengeQuery(std::string_view link);
std::optional<int> ParseEventQuery(std::string_view link);

}  // namespace game
