/*
 * Checks race times formatted as minutes, seconds and milliseconds.
 */
#include <gtest/gtest.h>

#include "game/services/RaceTimeFormat.h"

namespace {

struct TimeCase {
  float seconds;
  const char* text;
};

class RaceTimeFormat : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RaceTimeFormat, MinutesSecondsMilliseconds) {
  EXPECT_EQ(game::FormatRaceTime(GetParam().seconds), GetParam().text);
}

// Milliseconds are cut off, not rounded: 59.9995 gives 59:999 and does not carry into the next
// minute. Minutes may pass 99, so 6000 s reads 100:00:000.
INSTANTIATE_TEST_SUITE_P(Times, RaceTimeFormat,
                         ::testing::Values(TimeCase{62.3456f, "01:02:345"}, TimeCase{0.0f, "00:00:000"},
                                           TimeCase{6000.0f, "100:00:000"}, TimeCase{59.9995f, "00:59:999"},
                                           TimeCase{75.5f, "01:15:500"}));

}  // namespace
