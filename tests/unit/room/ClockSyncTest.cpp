#include <gtest/gtest.h>

#include "room/ClockSync.h"

namespace room {
namespace {

TEST(ClockSync, WithoutSamplesTheLocalClockStands) {
  ClockSync clock;
  EXPECT_FALSE(clock.HasEstimate());
  EXPECT_DOUBLE_EQ(clock.ServerTime(42.0), 42.0);
  EXPECT_FALSE(clock.BestRoundTrip());
}

TEST(ClockSync, TheShortestRoundTripWinsWhateverTheOrder) {
  // The server runs exactly 100 s ahead. Slow samples are skewed by an asymmetric path
  // (the reply took most of the time), the quick one is not.
  const struct {
    double sent, server, received;
  } samples[] = {{10.0, 110.02, 10.2}, {11.0, 111.001, 11.002}, {12.0, 112.3, 12.4}};
  for (int first = 0; first < 3; ++first) {
    ClockSync clock;
    for (int i = 0; i < 3; ++i) {
      const auto& s = samples[(first + i) % 3];
      clock.AddSample(s.sent, s.server, s.received);
    }
    EXPECT_NEAR(clock.ServerTime(20.0), 120.0, 0.001) << "starting with sample " << first;
    EXPECT_NEAR(*clock.BestRoundTrip(), 0.002, 1e-9);
  }
}

TEST(ClockSync, OldSamplesAgeOutOfTheWindow) {
  ClockSync clock(3);
  clock.AddSample(0.0, 50.0, 0.0);  // a perfect sample from a server later restarted
  for (int i = 1; i <= 3; ++i) clock.AddSample(i, i + 200.0 + 0.05, i + 0.1);
  EXPECT_EQ(clock.SampleCount(), 3u);
  EXPECT_NEAR(clock.ServerTime(10.0), 210.0, 1e-9);
}

TEST(ClockSync, RepliesArrivingBeforeTheirProbeAreIgnored) {
  ClockSync clock;
  clock.AddSample(5.0, 1000.0, 4.0);
  EXPECT_FALSE(clock.HasEstimate());
}

}  // namespace
}  // namespace room
