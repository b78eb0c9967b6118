#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/race/SpeedFeel.h"

namespace {

using game::SpeedFeel;

constexpr float kNormal = 7.5f;  // the stock mower's top speeds
constexpr float kBoost = 12.0f;
constexpr float kFrame = 1.0f / 60.0f;

// Runs `seconds` of frames at a steady speed.
void Hold(SpeedFeel& feel, float seconds, float speed, bool touching = false) {
  for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i)
    feel.Step(kFrame, speed, kNormal, kBoost, touching);
}

TEST(SpeedFeelTest, SpeedometerReadsLikeARideOnMower) {
  struct Case {
    float unitsPerSecond;
    int kmh;
  };
  // Stock top speed, fully tuned top speed (+11 % per level, three levels), boost top speed, reverse.
  const Case cases[] = {{0.0f, 0}, {kNormal, 27}, {kNormal * 1.33f, 35}, {kBoost, 43}, {-3.0f, 10}};
  for (const Case& c : cases) EXPECT_EQ(SpeedFeel::Kmh(c.unitsPerSecond), c.kmh) << c.unitsPerSecond;
}

TEST(SpeedFeelTest, ViewWidensWithSpeedMoreInABoostAndEasesBack) {
  SpeedFeel feel;
  feel.Step(kFrame, kBoost, kNormal, kBoost, false);
  // One frame at boost speed moves the view only a little: it is eased, never snapped.
  EXPECT_GT(feel.fieldOfView(), SpeedFeel::BASE_FOV);
  EXPECT_LT(feel.fieldOfView(), SpeedFeel::BASE_FOV + 1.0f);

  SpeedFeel cruise;
  Hold(cruise, 3.0f, kNormal);
  EXPECT_NEAR(cruise.fieldOfView(), SpeedFeel::BASE_FOV + SpeedFeel::SPEED_FOV, 0.1f);
  EXPECT_EQ(cruise.boostAmount(), 0.0f);

  Hold(feel, 3.0f, kBoost);
  EXPECT_NEAR(feel.fieldOfView(), SpeedFeel::BASE_FOV + SpeedFeel::SPEED_FOV + SpeedFeel::BOOST_FOV, 0.1f);
  EXPECT_EQ(feel.boostAmount(), 1.0f);
  EXPECT_GT(feel.enginePitch(), cruise.enginePitch());
  EXPECT_GT(feel.engineVolume(), cruise.engineVolume());

  Hold(feel, 3.0f, 0.0f);
  EXPECT_NEAR(feel.fieldOfView(), SpeedFeel::BASE_FOV, 0.1f);
  EXPECT_LT(feel.enginePitch(), cruise.enginePitch());
}

TEST(SpeedFeelTest, ViewLeansIntoTheTurnMoreWithSpeed) {
  struct Case {
    float speed;
    float steering;
    float lean;
  };
  const Case cases[] = {{kNormal, 1.0f, -SpeedFeel::LEAN_MAX},
                        {kNormal, -1.0f, SpeedFeel::LEAN_MAX},
                        {kNormal * 0.5f, 1.0f, -SpeedFeel::LEAN_MAX * 0.5f},
                        {0.0f, 1.0f, 0.0f},
                        {kBoost, 3.0f, -SpeedFeel::LEAN_MAX},
                        {kNormal, 0.0f, 0.0f}};
  for (const Case& c : cases) {
    SpeedFeel feel;
    for (int i = 0; i < 180; ++i) feel.Step(kFrame, c.speed, kNormal, kBoost, false, c.steering);
    EXPECT_NEAR(feel.lean(), c.lean, 0.05f) << c.speed << " " << c.steering;
  }
}

TEST(SpeedFeelTest, FenceHitShakesOnceAndSettles) {
  SpeedFeel feel;
  Hold(feel, 0.5f, kNormal);
  EXPECT_EQ(feel.shakeOffset(), glm::vec3(0.0f));
  feel.Step(kFrame, kNormal * 0.3f, kNormal, kBoost, true);
  EXPECT_TRUE(feel.hitStarted());  // the thud plays on this step only
  const float first = glm::length(feel.shakeOffset());
  EXPECT_GT(first, 0.0f);
  EXPECT_LE(first, SpeedFeel::SHAKE_SIZE * 1.3f);
  // Staying against the fence does not start the shake again: it dies away within its time.
  Hold(feel, SpeedFeel::SHAKE_TIME + 0.05f, kNormal * 0.3f, true);
  EXPECT_EQ(feel.shakeOffset(), glm::vec3(0.0f));
  EXPECT_FALSE(feel.hitStarted());
  // Leaving and hitting again shakes again.
  feel.Step(kFrame, kNormal, kNormal, kBoost, false);
  feel.Step(kFrame, kNormal, kNormal, kBoost, true);
  EXPECT_GT(glm::length(feel.shakeOffset()), 0.0f);
}

}  // namespace
