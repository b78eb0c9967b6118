// Links as they arrive from outside the game, read into what the game acts on.
#include <gtest/gtest.h>

#include "platform/links/IncomingLink.h"

namespace {

using platform::IncomingLink;
using Kind = IncomingLink::Kind;

struct LinkCase {
  const char* link;
  Kind kind;
  int userId, trackId, eventId;
  const char* query;  // what the game receives when the link is usable
};

const LinkCase kLinks[] = {
    {"mowrace://challenge?user_id=12&track_id=3", Kind::Challenge, 12, 3, 0, "user_id=12&track_id=3"},
    {"MoWrAcE://challenge?user_id=12&track_id=3", Kind::Challenge, 12, 3, 0, "user_id=12&track_id=3"},
    // The keys in the other order match neither form.
    {"mowrace://challenge?track_id=3&user_id=12", Kind::None, 0, 0, 0, ""},
    {"mowrace://challenge?user_id=12", Kind::None, 0, 0, 0, ""},
    {"mowrace://challenge?track_id=3", Kind::None, 0, 0, 0, ""},
    // Anything may stand between the keys, but the track key needs its '&'.
    {"mowrace://challenge?user_id=12&lang=ja&track_id=3", Kind::Challenge, 12, 3, 0,
     "user_id=12&lang=ja&track_id=3"},
    {"mowrace://challenge?user_id=12track_id=3", Kind::None, 0, 0, 0, ""},
    {"mowrace://event?event_id=2", Kind::Event, 0, 0, 2, "event_id=2"},
    // All three keys: a challenge, never the event.
    {"mowrace://x?user_id=12&track_id=3&event_id=2", Kind::Challenge, 12, 3, 0,
     "user_id=12&track_id=3&event_id=2"},
    // The host part is only a label; the query decides.
    {"mowrace://event?user_id=5&track_id=7", Kind::Challenge, 5, 7, 0, "user_id=5&track_id=7"},
    // The largest int fits; one more does not, and leading zeros count for nothing.
    {"mowrace://c?user_id=2147483647&track_id=00000000000000000003", Kind::Challenge, 2147483647, 3, 0,
     "user_id=2147483647&track_id=00000000000000000003"},
    {"mowrace://c?user_id=2147483648&track_id=3", Kind::None, 0, 0, 0, ""},
    {"mowrace://c?user_id=1&track_id=99999999999999999999", Kind::None, 0, 0, 0, ""},
    {"mowrace://e?event_id=2147483648", Kind::None, 0, 0, 0, ""},
    // An overflowing challenge falls through to the event form.
    {"mowrace://c?user_id=99999999999&track_id=3&event_id=4", Kind::Event, 0, 0, 4,
     "user_id=99999999999&track_id=3&event_id=4"},
    {"mowrace://c?user_id=-1&track_id=3", Kind::None, 0, 0, 0, ""},
    {"mowrace://c?user_id=+1&track_id=3", Kind::None, 0, 0, 0, ""},
    // Other schemes, no query, junk.
    {"https://mowrace.example/share?user_id=12&track_id=3", Kind::None, 0, 0, 0, ""},
    {"mowracex://c?user_id=12&track_id=3", Kind::None, 0, 0, 0, ""},
    {"mowrace://challenge", Kind::None, 0, 0, 0, ""},
    {"mowrace:", Kind::None, 0, 0, 0, ""},
    {"", Kind::None, 0, 0, 0, ""},
    {"mowrace://c?%00%ff<script>", Kind::None, 0, 0, 0, ""},
    // A line break or any byte outside printable ASCII refuses the whole link.
    {"mowrace://c?user_id=12&track_id=3\n", Kind::None, 0, 0, 0, ""},
    {"mowrace://c?user_id=12\n&track_id=3", Kind::None, 0, 0, 0, ""},
    {"mowrace://c?user_id=12&track_id=3 ", Kind::None, 0, 0, 0, ""},
    {"mowrace://c?user_id=12&track_id=3&name=\xe5\xa4\xaa", Kind::None, 0, 0, 0, ""},
};

TEST(IncomingLinkTest, ReadsEachLinkAsTheGameDoes) {
  for (const LinkCase& c : kLinks) {
    SCOPED_TRACE(c.link);
    const IncomingLink link = IncomingLink::Parse(c.link);
    EXPECT_EQ(link.kind, c.kind);
    EXPECT_EQ(link.Usable(), c.kind != Kind::None);
    EXPECT_EQ(link.userId, c.userId);
    EXPECT_EQ(link.trackId, c.trackId);
    EXPECT_EQ(link.eventId, c.eventId);
    EXPECT_EQ(link.query, c.query);
    // What another copy hands over is read under the same rules.
    if (link.Usable()) EXPECT_EQ(IncomingLink::FromQuery(link.query).kind, c.kind);
  }
}

TEST(IncomingLinkTest, AnOverlongLinkIsRefusedWhole) {
  const std::string head = "mowrace://c?user_id=12&track_id=3&pad=";
  const std::string fits = head + std::string(IncomingLink::kMaxLength - head.size(), 'a');
  EXPECT_EQ(IncomingLink::Parse(fits).kind, Kind::Challenge);
  EXPECT_EQ(IncomingLink::Parse(fits + "a").kind, Kind::None);
  EXPECT_EQ(IncomingLink::FromQuery(std::string(IncomingLink::kMaxLength + 1, '1')).kind, Kind::None);
}

TEST(IncomingLinkTest, ArgumentsAreLinksOnlyWithOurScheme) {
  EXPECT_TRUE(IncomingLink::HasOurScheme("mowrace://challenge?user_id=1&track_id=2"));
  EXPECT_TRUE(IncomingLink::HasOurScheme("MOWRACE:whatever"));
  EXPECT_FALSE(IncomingLink::HasOurScheme("--headless"));
  EXPECT_FALSE(IncomingLink::HasOurScheme("mowrace"));
  EXPECT_FALSE(IncomingLink::HasOurScheme("mowrace-server://x"));
}

TEST(IncomingLinkTest, TheChallengeLinkReadsBack) {
  const IncomingLink link = IncomingLink::Parse(IncomingLink::ChallengeLink(42, 7));
  EXPECT_EQ(link.kind, Kind::Challenge);
  EXPECT_EQ(link.userId, 42);
  EXPECT_EQ(link.trackId, 7);
  EXPECT_EQ(IncomingLink::ChallengeLink(42, 7), "mowrace://challenge?user_id=42&track_id=7");
}

}  // namespace
