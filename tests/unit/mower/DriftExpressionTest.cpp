#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/mower/DriftExpression.h"
#include "tests/unit/mower/MowerFixture.h"

namespace mowertest {
namespace {

// The dust colour after `seconds` of continuous drifting, with DRIFT_INTERVAL 2 s.
struct ColourCase {
  float seconds;
  glm::vec4 colour;
};

class DriftColour : public ::testing::TestWithParam<ColourCase> {
 protected:
  engine::Engine engine;
  double clock = 10.0;
};

TEST_P(DriftColour, RampsWhiteYellowRedOnRealTime) {
  engine.SetRealClock([this] { return clock; });
  clock = 15.0;
  engine.Frame(0.0f);  // real time is now 5 s since start
  game::DriftExpression drift;
  drift.Init(TestRecord());
  drift.BeginDrift();
  EXPECT_FLOAT_EQ(drift.driftTime, 5.0f);
  clock += GetParam().seconds;
  engine.Frame(0.0f);
  drift.BeginDrift();  // a drift that goes on keeps its start time
  const glm::vec4 c = drift.GetColor();
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], GetParam().colour[i], 1e-5f) << i;
}

const glm::vec4 kHalfWayToYellow =
    (game::DriftExpression::DRIFT_FIRST + game::DriftExpression::DRIFT_MIDDLE) * 0.5f;
const glm::vec4 kHalfWayToRed =
    (game::DriftExpression::DRIFT_MIDDLE + game::DriftExpression::DRIFT_DEEP) * 0.5f;

INSTANTIATE_TEST_SUITE_P(Times, DriftColour,
                         ::testing::Values(ColourCase{0.0f, game::DriftExpression::DRIFT_FIRST},
                                           ColourCase{0.5f, kHalfWayToYellow},
                                           ColourCase{1.0f, game::DriftExpression::DRIFT_MIDDLE},
                                           ColourCase{1.5f, kHalfWayToRed},
                                           ColourCase{2.0f, game::DriftExpression::DRIFT_DEEP},
                                           ColourCase{7.0f, game::DriftExpression::DRIFT_DEEP}));

TEST(DriftExpression, EndingForOneStepRestartsTheRampAndZeroMeansNoDrift) {
  engine::Engine engine;
  double clock = 0.0;
  engine.SetRealClock([&] { return clock; });
  game::DriftExpression drift;
  drift.Init(TestRecord());
  // At real time 0 the start time is 0, which reads as "no drift": the next step starts it afresh.
  drift.BeginDrift();
  EXPECT_EQ(drift.driftTime, 0.0f);
  clock = 1.0;
  engine.Frame(0.0f);
  drift.BeginDrift();
  EXPECT_FLOAT_EQ(drift.driftTime, 1.0f);
  clock = 2.5;
  engine.Frame(0.0f);
  drift.EndDrift();
  drift.BeginDrift();
  EXPECT_FLOAT_EQ(drift.driftTime, 2.5f);
  EXPECT_EQ(drift.GetColor(), game::DriftExpression::DRIFT_FIRST);
}

}  // namespace
}  // namespace mowertest
