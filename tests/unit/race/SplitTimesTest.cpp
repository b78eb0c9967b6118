#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "game/race/SplitTimes.h"

namespace {

using game::SplitTimes::Box;

Box Across(float x0, float x1) {
  return {{x0, -1.0f, -5.0f}, {x1, 1.0f, 5.0f}};
}

TEST(SplitTimes, EntryIsWhereThePieceFirstTouchesTheBox) {
  struct Case {
    const char* what;
    glm::vec3 a, b;
    float from;
    std::optional<float> want;
  };
  const Box box = Across(4.0f, 6.0f);
  const Case cases[] = {
      {"drives through", {0, 0, 0}, {10, 0, 0}, 0.0f, 0.4f},
      {"drives through backwards", {10, 0, 0}, {0, 0, 0}, 0.0f, 0.4f},
      {"starts inside", {5, 0, 0}, {10, 0, 0}, 0.0f, 0.0f},
      {"ends on the surface", {0, 0, 0}, {4, 0, 0}, 0.0f, 1.0f},
      {"stops short", {0, 0, 0}, {3.9f, 0, 0}, 0.0f, std::nullopt},
      {"passes beside it", {0, 0, 6}, {10, 0, 6}, 0.0f, std::nullopt},
      {"standing still inside", {5, 0, 0}, {5, 0, 0}, 0.0f, 0.0f},
      {"looked for from half-way, already inside", {0, 0, 0}, {10, 0, 0}, 0.5f, 0.5f},
      {"looked for after leaving it", {0, 0, 0}, {10, 0, 0}, 0.7f, std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<float> got = game::SplitTimes::Entry(c.a, c.b, box, c.from);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (got) EXPECT_NEAR(*got, *c.want, 1e-5f) << c.what;
  }
}

// A straight course along x driven back and forth: checkpoints at x 10, 20, 30, goal at 0 (the start).
struct Shuttle {
  std::array<Box, 4> zones{Across(9, 11), Across(19, 21), Across(29, 31), Across(-1, 1)};
  std::vector<float> times;
  std::vector<glm::vec3> points;
  // One sample per second at x.
  void Drive(std::initializer_list<float> xs) {
    for (float x : xs) {
      times.push_back(static_cast<float>(times.size()));
      points.push_back({x, 0, 0});
    }
  }
};

TEST(SplitTimes, CrossingsFollowTheLapOrderOnTheInterpolatedPath) {
  Shuttle run;
  // Lap 1 out and back (goal entered at x 1 on the way back: t 5.9), lap 2 the same a little faster.
  run.Drive({0, 10, 20, 30, 20, 10, 0, 15, 30, 15, 0});
  const std::vector<float> got = game::SplitTimes::Crossings(run.times, run.points, run.zones, 2);
  // Back past x 20 and x 10 on the way home counts nothing: only the due zone is looked for.
  const std::vector<float> want{0.9f, 1.9f, 2.9f, 5.9f, 6.6f, 7.2667f, 7.9333f, 9.9333f};
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-3f) << "crossing " << i;
}

TEST(SplitTimes, StartingInTheGoalOrSkippingACheckpointCountsNothingEarly) {
  Shuttle run;
  // Starts inside the goal, turns back before checkpoint 3 once, then drives the lap.
  run.Drive({0, 15, 25, 0, 35, 0});
  const std::vector<float> got = game::SplitTimes::Crossings(run.times, run.points, run.zones, 1);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_NEAR(got[1], 1.4f, 1e-3f);
  // Checkpoint 3 only on the second drive out, so the goal is the one after it.
  EXPECT_NEAR(got[2], 3.0f + 29.0f / 35.0f, 1e-3f);
  EXPECT_NEAR(got[3], 4.0f + 34.0f / 35.0f, 1e-3f);
}

TEST(SplitTimes, ARunThatEndsShortStopsTheList) {
  Shuttle run;
  run.Drive({0, 15, 25});
  EXPECT_EQ(game::SplitTimes::Crossings(run.times, run.points, run.zones, 3).size(), 2u);
  EXPECT_TRUE(game::SplitTimes::Crossings({}, {}, run.zones, 3).empty());
}

}  // namespace
