#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/events/LinkQuery.h"

namespace {

struct ChallengeCase {
  std::string link;
  std::optional<int> user, track;
};

void PrintTo(const ChallengeCase& c, std::ostream* os) {
  *os << c.link;
}

class ChallengeLink : public ::testing::TestWithParam<ChallengeCase> {};

TEST_P(ChallengeLink, ReadsUserAndTrack) {
  const ChallengeCase& c = GetParam();
  const auto q = game::ParseChallengeQuery(c.link);
  ASSERT_EQ(q.has_value(), c.user.has_value());
  if (!q) return;
  EXPECT_EQ(q->userId, *c.user);
  EXPECT_EQ(q->trackId, *c.track);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChallengeLink,
    ::testing::Values(
        ChallengeCase{"mowrace://open?user_id=12&track_id=3", 12, 3},
        ChallengeCase{"https://example.org/share?user_id=12&track_id=3", 12, 3},
        ChallengeCase{"user_id=12&track_id=3&event_id=2", 12, 3},
        ChallengeCase{"?user_id=12&x=1&track_id=3", 12, 3},
        // Between the two keys any text but a line break; the last track key on the line counts.
        ChallengeCase{"user_id=7&track_id=1&track_id=9", 7, 9},
        ChallengeCase{"user_id=7&track_id=1&track_id=", 7, 1},
        ChallengeCase{"user_id=0012&track_id=0003", 12, 3},
        ChallengeCase{"user_id=2147483647&track_id=1", 2147483647, 1},
        // Reversed, missing or empty keys.
        ChallengeCase{"?track_id=3&user_id=12", std::nullopt, std::nullopt},
        ChallengeCase{"?user_id=12", std::nullopt, std::nullopt},
        ChallengeCase{"?track_id=3", std::nullopt, std::nullopt},
        ChallengeCase{"?user_id=&track_id=3", std::nullopt, std::nullopt},
        ChallengeCase{"?user_id=-1&track_id=3", std::nullopt, std::nullopt},
        ChallengeCase{"user_id=12track_id=3", std::nullopt, std::nullopt},
        ChallengeCase{"user_id=12\n&track_id=3", std::nullopt, std::nullopt},
        // A later user key on another line still makes a match.
        ChallengeCase{"user_id=5\nuser_id=6&track_id=2", 6, 2},
        // Too large for 32 bits: no match at all.
        ChallengeCase{"user_id=2147483648&track_id=1", std::nullopt, std::nullopt},
        ChallengeCase{"user_id=1&track_id=99999999999999999999", std::nullopt, std::nullopt},
        ChallengeCase{"", std::nullopt, std::nullopt}));

TEST(EventLink, ReadsTheEventIdAndRefusesOverflow) {
  EXPECT_EQ(game::ParseEventQuery("mowrace://open?event_id=2"), 2);
  EXPECT_EQ(game::ParseEventQuery("a=1&event_id=&event_id=14"), 14);
  EXPECT_FALSE(game::ParseEventQuery("event_id=4294967296").has_value());
  EXPECT_FALSE(game::ParseEventQuery("event=2").has_value());
}

}  // namespace
