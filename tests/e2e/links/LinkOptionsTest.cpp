// The command line of the game as far as links go: which arguments are links, and which runs are
// the player's one copy.
#include <gtest/gtest.h>

#include "apps/mowrace/Options.h"

namespace {

struct ArgsCase {
  std::vector<std::string> args;
  bool accepted;
  std::string link;     // when accepted
  bool singleInstance;  // when accepted
  std::string error;    // when refused: part of the reason
};

TEST(LinkOptionsTest, LinksAndTheSingleInstanceFromTheCommandLine) {
  const std::string link = "mowrace://challenge?user_id=1&track_id=3";
  const ArgsCase cases[] = {
      {{}, true, "", true, ""},
      {{link}, true, link, true, ""},
      {{"--fullscreen", link}, true, link, true, ""},
      // Even a link the game cannot use is taken as a link here; the game then starts without it.
      {{"MOWRACE://junk"}, true, "MOWRACE://junk", true, ""},
      // Scripted runs are copies of their own unless asked.
      {{"--headless", link}, true, link, false, ""},
      {{"--frames", "10"}, true, "", false, ""},
      {{"--headless", "--single-instance"}, true, "", true, ""},
      {{link, link}, false, "", false, "only one link"},
      {{"https://mowrace.example/share?user_id=1&track_id=3"}, false, "", false, "unknown argument"},
      {{"user_id=1&track_id=3"}, false, "", false, "unknown argument"},
      {{"--headless", "--race", "Track0001", "--autopilot", link}, false, "", false, "no links"},
  };
  for (const ArgsCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    std::string error;
    const auto options = app::ParseOptions(c.args, error);
    ASSERT_EQ(options.has_value(), c.accepted) << error;
    if (options) {
      EXPECT_EQ(options->link, c.link);
      EXPECT_EQ(app::IsSingleInstance(*options), c.singleInstance);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  // The autopilot never takes part, even when asked.
  std::string error;
  const auto autopilot =
      app::ParseOptions({"--headless", "--race", "Track0001", "--autopilot", "--single-instance"}, error);
  ASSERT_TRUE(autopilot) << error;
  EXPECT_FALSE(app::IsSingleInstance(*autopilot));
}

}  // namespace
