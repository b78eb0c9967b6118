#include <gtest/gtest.h>

#include "game/data/Constants.h"
#include "sim/mower/TuningData.h"
#include "tests/unit/mower/MowerFixture.h"

namespace mowertest {
namespace {

// The garage's levels against the factors the tuning screen promises (per level: top speed ×0.11,
// boost ×0.09, steering limit ×0.12, drift limit ×0.08, increments +0.05 and +0.04 degrees, drift
// thresholds +1.8 degrees and +1.2 speed, acceleration +0.01 per acceleration level).
struct LevelCase {
  int level;
  // The first four are factors that multiply the record's value; the other five are amounts added
  // to it.
  float speed, boost, steering, driftLimit, add, driftAdd, angle, driftSpeed, accel;
};

class TuningLevelsTable : public ::testing::TestWithParam<LevelCase> {};

// One level is used for speed, steering and acceleration alike. At level 0 the top speed is 1 − 2
// × 0.11 = 0.78 of the record, so 6.24 instead of 8.
TEST_P(TuningLevelsTable, ScaleTheRecord) {
  const LevelCase c = GetParam();
  const game::LawnMowerData d = TestRecord();
  game::TuningData t;
  t.Init(d, game::TuningLevels{c.level, c.level, c.level});
  EXPECT_NEAR(t.GetSpeedMax(), c.speed * d.SPEED_MAX, 1e-4f);
  EXPECT_NEAR(t.GetBoostSpeedMax(), c.boost * d.BOOST_SPEED_MAX, 1e-4f);
  EXPECT_NEAR(t.GetSteeringAngleMax(), c.steering * d.STEERING_MAX, 1e-3f);
  EXPECT_NEAR(t.GetSteeringDriftAngleMax(), c.driftLimit * d.STEERING_DRIFT_MAX, 1e-3f);
  EXPECT_NEAR(t.GetSteeringAdd(), d.STEERING_ADD + c.add, 1e-5f);
  EXPECT_NEAR(t.GetSteeringDriftAdd(), d.STEERING_DRIFT_ADD + c.driftAdd, 1e-5f);
  EXPECT_NEAR(t.GetSteeringRegistAngle(), d.STEERING_REGIST_ANGLE + c.angle, 1e-4f);
  EXPECT_NEAR(t.GetSteeringRegistSpeed(), d.STEERING_REGIST_SPEED + c.driftSpeed, 1e-4f);
  EXPECT_NEAR(t.GetSpeedAdd(), d.SPEED_ADD + c.accel, 1e-6f);
}

// Level 2 is neutral for speed and steering, but acceleration counts up from level 0, so its
// column is 0.02 in that row and not 0.
INSTANTIATE_TEST_SUITE_P(
    Levels, TuningLevelsTable,
    ::testing::Values(LevelCase{0, 0.78f, 0.82f, 0.76f, 0.84f, -0.10f, -0.08f, -3.6f, -2.4f, 0.00f},
                      LevelCase{1, 0.89f, 0.91f, 0.88f, 0.92f, -0.05f, -0.04f, -1.8f, -1.2f, 0.01f},
                      LevelCase{2, 1.00f, 1.00f, 1.00f, 1.00f, 0.0f, 0.0f, 0.0f, 0.0f, 0.02f},
                      LevelCase{3, 1.11f, 1.09f, 1.12f, 1.08f, 0.05f, 0.04f, 1.8f, 1.2f, 0.03f},
                      LevelCase{4, 1.22f, 1.18f, 1.24f, 1.16f, 0.10f, 0.08f, 3.6f, 2.4f, 0.04f}));

// The factors are those of speed level 1 and steering level 3 in the table, with no acceleration
// added: a top speed of 7.12 and a steering limit of 112.
TEST(TuningData, TheStartingLevelsGiveTheDocumentedMower) {
  const game::LawnMowerData d = TestRecord();
  game::TuningData t;
  t.Init(d, game::TuningLevels::Initial());
  EXPECT_FLOAT_EQ(t.GetSpeedMax(), 0.89f * d.SPEED_MAX);
  EXPECT_FLOAT_EQ(t.GetSteeringAngleMax(), 1.12f * d.STEERING_MAX);
  EXPECT_FLOAT_EQ(t.GetSpeedAdd(), d.SPEED_ADD);
}

// Compared with EXPECT_EQ and no tolerance, so the base levels must give a factor of exactly 1 and
// an offset of exactly 0. A rounding error small enough for the table test would fail here.
TEST(TuningData, TheBaseLevelsReproduceTheRecordExactly) {
  const game::LawnMowerData d = TestRecord();
  game::TuningData t;
  t.Init(d, game::TuningLevels{game::Constants::TUNING_SPEED_BASE, game::Constants::TUNING_STEERING_BASE,
                               game::Constants::TUNING_ACCEL_BASE});
  EXPECT_EQ(t.GetSpeedMax(), d.SPEED_MAX);
  EXPECT_EQ(t.GetBoostSpeedMax(), d.BOOST_SPEED_MAX);
  EXPECT_EQ(t.GetSteeringAngleMax(), d.STEERING_MAX);
  EXPECT_EQ(t.GetSteeringDriftAngleMax(), d.STEERING_DRIFT_MAX);
  EXPECT_EQ(t.GetSteeringAdd(), d.STEERING_ADD);
  EXPECT_EQ(t.GetSpeedAdd(), d.SPEED_ADD);
}

}  // namespace
}  // namespace mowertest
