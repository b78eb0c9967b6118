#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/replay/ReplayPath.h"

namespace {

using game::ReplayData;
using game::ReplayPath;

ReplayPath MakePath() {
  ReplayPath path;
  path.Set({{1.0f, 11, {0, 0, 0}, 350.0f, 6},
            {2.0f, 22, {10, 0, 0}, 10.0f, 12},
            {3.0f, 33, {10, 0, 10}, 90.0f, 0}});
  return path;
}

TEST(ReplayPathTest, PlaybackAcrossARun) {
  struct Case {
    float t;
    glm::vec3 position;
    float yaw;
    int status;
  } cases[] = {
      {0.5f, {0, 0, 0}, 350.0f, 6},  // before the first sample: stands on it
      {1.0f, {0, 0, 0}, 350.0f, 6},  // exactly on a sample
      {1.5f, {5, 0, 0}, 360.0f, 6},  // 350 → 10 the short way: through 0
      {2.0f, {10, 0, 0}, 10.0f, 12}, {2.75f, {10, 0, 7.5f}, 70.0f, 12},
      {3.0f, {10, 0, 10}, 90.0f, 0}, {9.0f, {10, 0, 10}, 90.0f, 0},  // after the last: stays there
  };
  ReplayPath path = MakePath();
  for (const auto& c : cases) {
    const glm::vec3 p = path.GetPosition(c.t);
    EXPECT_NEAR(p.x, c.position.x, 1e-4f) << c.t;
    EXPECT_NEAR(p.z, c.position.z, 1e-4f) << c.t;
    EXPECT_NEAR(std::fmod(path.GetAngleY(c.t) + 360.0f, 360.0f), std::fmod(c.yaw, 360.0f), 1e-3f) << c.t;
    EXPECT_EQ(path.GetStatus(c.t), c.status) << c.t;
    const glm::quat expected = engine::EulerToQuat({0, c.yaw, 0});
    EXPECT_NEAR(std::abs(glm::dot(path.GetRotaion(c.t), expected)), 1.0f, 1e-5f) << c.t;
  }
}

TEST(ReplayPathTest, CursorOnlyMovesForward) {
  ReplayPath path = MakePath();
  path.GetPosition(2.5f);
  // Index 2 is the sample at 3.0, the upper end of the bracket; the status 12 below comes from its
  // lower end, the sample at 2.0.
  EXPECT_EQ(path.index, 2);
  // An earlier time does not rewind the search: it reads from the cursor's bracket.
  EXPECT_EQ(path.GetStatus(0.5f), 12);
  EXPECT_EQ(path.index, 2);
}

TEST(ReplayPathTest, ShortRunsAreNotPlayableAndNeverReadPastTheArrays) {
  ReplayPath empty;
  empty.Set({});
  EXPECT_FALSE(empty.playable());
  EXPECT_EQ(empty.GetPosition(1.0f), glm::vec3(0.0f));
  EXPECT_EQ(empty.GetStatus(1.0f), 0);
  ReplayPath single;
  single.Set({{1.0f, 11, {4, 0, 2}, 30.0f, 8}});
  EXPECT_FALSE(single.playable());
  // A single sample answers for any of these times, with no second one to blend towards.
  EXPECT_EQ(single.GetPosition(5.0f), glm::vec3(4, 0, 2));
  EXPECT_EQ(single.GetAngleY(5.0f), 30.0f);
  EXPECT_EQ(single.GetStatus(0.0f), 8);
}

}  // namespace
