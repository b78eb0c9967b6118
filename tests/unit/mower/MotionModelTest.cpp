/*
 * Checks how inputs and elapsed time change the mower's speed, steering, heading and boost, by
 * setting its fields, giving an input and reading the fields back. Step runs one 0.02 s update on
 * the mower alone, while engine.Frame advances the whole engine, which the boost ramp and the
 * glide after the goal are measured with. Expected numbers follow from TestRecord, such as 5 + 0.1
 * for one step of throttle, so a change to that record changes them too. Steps add up within a
 * test, so the order of inputs and steps matters.
 */
#include <cmath>

#include "engine/core/GameObject.h"
#include "tests/unit/mower/MowerFixture.h"

namespace mowertest {
namespace {

class MotionModel : public MowerFixture {
 protected:
  void SetUp() override {
    MowerFixture::SetUp();
    // A halted mower ignores its steps, so without this the motion tests would read back unchanged
    // fields.
    mower->isStop = false;
  }
};

struct DragCase {
  float ang;
  bool braking;
  float expectedAddition;
};

class SteeringDrag : public MotionModel, public ::testing::WithParamInterface<DragCase> {};

// The limit is strict: a drag of 10 leaves the increment at 0, while 10.5 raises it to 3. Left
// drags are passed as negative numbers, so the sign picks the side, and 0 counts as right. A
// braking mower refuses even a drag of 50.
TEST_P(SteeringDrag, OnlyADragWiderThanTenPixelsRaisesTheIncrement) {
  const DragCase c = GetParam();
  mower->isBrake = c.braking;
  if (c.ang >= 0) {
    mower->PushRightSteering(c.ang);
  } else {
    mower->PushLeftSteering(c.ang);
  }
  EXPECT_FLOAT_EQ(mower->additionAngle, c.expectedAddition);
}

INSTANTIATE_TEST_SUITE_P(Drags, SteeringDrag,
                         ::testing::Values(DragCase{10.0f, false, 0.0f}, DragCase{10.5f, false, 3.0f},
                                           DragCase{-10.0f, false, 0.0f}, DragCase{-10.5f, false, 3.0f},
                                           DragCase{0.0f, false, 0.0f}, DragCase{50.0f, true, 0.0f}));

TEST_F(MotionModel, TheRaisedIncrementLastsUntilASideIsReleased) {
  mower->SteeringRight();
  mower->PushRightSteering(30.0f);
  mower->PushRightSteering(2.0f);  // the thumb comes back: the increment stays
  Step();
  EXPECT_FLOAT_EQ(mower->steeringAngle, 4.0f + 3.0f);
  mower->ReleaseLeftSteering();  // lifting either thumb clears it
  EXPECT_FLOAT_EQ(mower->additionAngle, 0.0f);
  Step();
  // The right side is still held after the left release, so steering goes on, but by the plain 4
  // degrees instead of 4 + 3.
  EXPECT_FLOAT_EQ(mower->steeringAngle, 7.0f + 4.0f);
}

// Holding both sides means braking, and the wheel stays at 20 instead of turning or centring. The
// brake is noted after the speed was updated, so the first step still gains 0.1 (5 to 5.1) and
// only the next one multiplies by 0.9 (5.1 to 4.59).
TEST_F(MotionModel, BothSidesBrakeFromTheNextStepAndHoldTheWheel) {
  mower->speed = 5.0f;
  mower->steeringAngle = 20.0f;
  mower->SteeringLeft();
  mower->SteeringRight();
  Step();  // the throttle still pulls in this step; the steering update notes the brake
  EXPECT_FLOAT_EQ(mower->speed, 5.1f);
  EXPECT_TRUE(mower->isBrake);
  EXPECT_FLOAT_EQ(mower->steeringAngle, 20.0f);
  for (int i = 0; i < 3; ++i) {
    const float before = mower->speed;
    Step();
    EXPECT_FLOAT_EQ(mower->speed, before * 0.9f);
    EXPECT_FLOAT_EQ(mower->steeringAngle, 20.0f);
  }
  // Letting go of one side is enough to end the brake, but the flag is read only after another
  // step has run.
  mower->ReleaseLeftSteering();
  Step();
  EXPECT_FALSE(mower->isBrake);
}

struct SpeedCase {
  float before;
  float after;
};

class SpeedBounds : public MotionModel, public ::testing::WithParamInterface<SpeedCase> {};

// Speeds just under 0.01 in either direction become 0, so a coasting mower comes to rest, while
// 0.011 is kept. Outside the range the speed is cut in a single step: 9 to the top speed 8, and −4
// to the reverse limit −3.
TEST_P(SpeedBounds, AreTestedInOrderOnTheNewValue) {
  mower->PushBack();  // coasting: the update itself adds nothing
  mower->speed = GetParam().before;
  Step();
  EXPECT_FLOAT_EQ(mower->speed, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Bounds, SpeedBounds,
                         ::testing::Values(SpeedCase{0.009f, 0.0f}, SpeedCase{-0.009f, 0.0f},
                                           SpeedCase{0.011f, 0.011f}, SpeedCase{0.5f, 0.5f},
                                           SpeedCase{9.0f, 8.0f}, SpeedCase{-4.0f, -3.0f}));

struct CentringCase {
  float before;
  float after;
};

class SelfCentring : public MotionModel, public ::testing::WithParamInterface<CentringCase> {};

// With no side held, a step halves the angle (10 to 5). Halving alone would never reach 0, hence
// the snap: 0.003 still leaves 0.0015, but 0.0019 ends at exactly 0.
TEST_P(SelfCentring, DecaysPerStepAndSnapsToZero) {
  mower->steeringAngle = GetParam().before;
  Step();
  EXPECT_FLOAT_EQ(mower->steeringAngle, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Centring, SelfCentring,
                         ::testing::Values(CentringCase{10.0f, 5.0f}, CentringCase{-10.0f, -5.0f},
                                           CentringCase{0.003f, 0.0015f}, CentringCase{0.0019f, 0.0f},
                                           CentringCase{-0.0015f, 0.0f}));

// 98 + 4 would be 102, so the ordinary limit cuts it to 100. Drift switches to the wider limit of
// 140, and the same held side can then go on to 104.
TEST_F(MotionModel, SteeringStopsAtTheLimitOfItsMode) {
  mower->steeringAngle = 98.0f;
  mower->SteeringRight();
  Step();
  EXPECT_FLOAT_EQ(mower->steeringAngle, 100.0f);
  mower->Drift();
  Step();
  EXPECT_FLOAT_EQ(mower->steeringAngle, 104.0f);
}

struct GaugeCase {
  int gauge;
  bool boosts;
  int after;
};

class BoostButton : public MotionModel, public ::testing::WithParamInterface<GaugeCase> {};

// The gauge must hold at least 1000, and a boost empties it whatever the surplus: 1200 also drops
// to 0. A refused press leaves the gauge alone, as 999 shows. The higher top speed applies at
// once, before a step has run.
TEST_P(BoostButton, StartsABoostOnlyWithAFullGauge) {
  mower->boostGrassCount = GetParam().gauge;
  mower->PushAccel();
  EXPECT_EQ(mower->isAccel, GetParam().boosts);
  EXPECT_EQ(mower->boostGrassCount, GetParam().after);
  EXPECT_FLOAT_EQ(mower->speedMax, GetParam().boosts ? 12.0f : 8.0f);
}

INSTANTIATE_TEST_SUITE_P(Gauge, BoostButton,
                         ::testing::Values(GaugeCase{0, false, 0}, GaugeCase{999, false, 999},
                                           GaugeCase{1000, true, 0}, GaugeCase{1200, true, 0}));

// Ten steps use up 0.2 s of the boost's 1 s. The second press sets the time back to 1.0 and does
// not add to the 0.8 left.
TEST_F(MotionModel, TheButtonDuringABoostRestartsItsTime) {
  mower->DoBoost();
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_NEAR(mower->boostTime, 0.8f, 1e-5f);
  EXPECT_TRUE(mower->status() & game::LawnMower::STATUS_BOOST);
  mower->boostGrassCount = 1000;
  mower->PushAccel();
  EXPECT_FLOAT_EQ(mower->boostTime, 1.0f);
  EXPECT_TRUE(mower->isAccel);
}

TEST_F(MotionModel, ABoostEndsAndTheTopSpeedRampsBackOverTwoSeconds) {
  // One fixed step per frame: frames of exactly the fixed step.
  const float dt = 0.02f;
  engine.Frame(dt);  // the mower's Start
  mower->speed = 8.0f;
  mower->DoBoost();
  int frame = 0;
  // The frame count bounds the loop, so a boost that never ends fails the assertion below instead
  // of hanging the test.
  while (mower->isAccel && frame < 200) {
    engine.Frame(dt);
    ++frame;
  }
  ASSERT_FALSE(mower->isAccel);
  EXPECT_NEAR(frame, 51, 1);  // about one second of steps while boostTime stays above 0
  EXPECT_FALSE(mower->status() & game::LawnMower::STATUS_BOOST);
  // The end of the boost does not lower the limit itself: it is still 12 here, and the ramp then
  // takes it down by 4 over two seconds.
  EXPECT_FLOAT_EQ(mower->speedMax, 12.0f);
  for (int i = 0; i < 50; ++i) {
    engine.Frame(dt);
    // Each step cuts the speed to the limit of the frame before; the ramp lowers it 0.04 a frame.
    EXPECT_LE(mower->speed, mower->speedMax + 0.0401f);
  }
  EXPECT_NEAR(mower->speedMax, 10.0f, 0.05f);  // halfway down the ramp after one second
  // With the 50 frames above this makes 110 frames, or 2.2 s, so the ramp is over and the limit
  // must have stopped at 8 and not gone below it.
  for (int i = 0; i < 60; ++i) engine.Frame(dt);
  EXPECT_FLOAT_EQ(mower->speedMax, 8.0f);
  EXPECT_FLOAT_EQ(mower->speed, 8.0f);
}

TEST_F(MotionModel, DriftingSetsItsBitAndDragsByTheCubeOfTheSteeringRatio) {
  engine.Frame(1.0f / 60.0f);  // the drift's start time is real time, which must be past 0
  mower->speed = 8.0f;
  mower->steeringAngle = 100.0f;
  mower->SteeringRight();
  Step();
  // r = (100 − 60) / (140 − 60) = 0.5: the step's resistance is 1 − 0.125 × 0.1.
  EXPECT_TRUE(mower->status() & game::LawnMower::STATUS_DRIFT);
  EXPECT_FLOAT_EQ(mower->regist, 1.0f - 0.125f * 0.1f);
  EXPECT_FLOAT_EQ(mower->speed, 8.0f * (1.0f - 0.0125f));
  EXPECT_GT(mower->drift.driftTime, 0.0f);

  mower->ReleaseRightSteering();
  mower->steeringAngle = 0.0f;
  // One step below the angle threshold ends the drift, and its start time returns to 0, the value
  // that means no drift.
  Step();
  EXPECT_FALSE(mower->status() & game::LawnMower::STATUS_DRIFT);
  EXPECT_EQ(mower->drift.driftTime, 0.0f);
}

// The steering angle acts as a turning rate in degrees per second: 54 × 0.02 turns the heading by
// 1.08 degrees. The speed is already at the drift threshold of 5, so keeping the angle under 60 is
// what keeps drifting out of this test.
TEST_F(MotionModel, TheHeadingTurnsByTheSteeringValueTimesTheStep) {
  mower->speed = 5.0f;
  mower->steeringAngle = 50.0f;
  mower->SteeringRight();  // 54 after the increment; below the drift threshold
  Step();
  EXPECT_NEAR(mower->transform().eulerAngles().y, 54.0f * 0.02f, 1e-3f);
  EXPECT_GT(mower->transform().position().x, 0.0f);  // positive steering turns right
  // The body turns into the curve by the full steering angle, on top of the mower's own heading.
  EXPECT_NEAR(mower->GetAngleY(), 54.0f + 54.0f * 0.02f, 1e-3f);
}

TEST_F(MotionModel, AHaltedMowerIsNotMoved) {
  mower->isStop = true;
  mower->speed = 6.0f;
  mower->SteeringRight();
  Step();
  EXPECT_EQ(mower->transform().position(), glm::vec3(0.0f));
  // The speed is kept, not cleared; the glide after the goal starts from it.
  EXPECT_FLOAT_EQ(mower->speed, 6.0f);
  EXPECT_FLOAT_EQ(mower->steeringAngle, 0.0f);
}

// Reset halts the mower but leaves its speed, and the frames then carry it on. The 40 rows leave
// room for the 10 units from z 2.5 to 12.5, over grass that must stay uncut.
TEST_F(MotionModel, AfterTheGoalTheMowerGlidesThreeSecondsWithoutMowing) {
  MakeField(std::vector<std::string>(40, std::string(9, '.')));
  Place(glm::vec3(4.5f, 0.0f, 2.5f), 0.0f);
  engine.Frame(1.0f / 60.0f);
  mower->speed = 6.0f;
  mower->Reset();
  EXPECT_TRUE(mower->isStop);
  EXPECT_FLOAT_EQ(mower->speed, 6.0f);
  // Counted after Reset, so grass cut by the running frame above is not charged to the glide.
  const int cutBefore = [&] {
    int n = 0;
    for (int z = 0; z < 40; ++z)
      for (int x = 0; x < 9; ++x) n += Cell(x, z)->IsActive() ? 0 : 1;
    return n;
  }();
  for (int i = 0; i < 60; ++i) engine.Frame(1.0f / 60.0f);
  EXPECT_NEAR(mower->transform().position().z - 2.5f, 6.0f, 0.25f);  // full speed for the first second
  // 210 frames make 3.5 s, past the end of the glide, so the distance is final: 6 units in the
  // first second and 6 × 2/3 = 4 in the fade.
  for (int i = 0; i < 150; ++i) engine.Frame(1.0f / 60.0f);
  // Then fading to nothing at three seconds: 6 + 6 × ∫₁³ (1 − t/3) dt = 10 units in all.
  EXPECT_NEAR(mower->transform().position().z - 2.5f, 10.0f, 0.25f);
  int cutAfter = 0;
  for (int z = 0; z < 40; ++z)
    for (int x = 0; x < 9; ++x) cutAfter += Cell(x, z)->IsActive() ? 0 : 1;
  EXPECT_EQ(cutAfter, cutBefore);
}

}  // namespace
}  // namespace mowertest
