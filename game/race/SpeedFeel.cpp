#include "game/race/SpeedFeel.h"

#include <algorithm>
#include <cmath>

namespace game {

int SpeedFeel::Kmh(float unitsPerSecond) {
  // The cast cuts the fraction off: 10.5 units per second is 37.8 and shows 37.
  return static_cast<int>(std::abs(unitsPerSecond) * KMH_PER_UNIT_PER_SECOND);
}

void SpeedFeel::Step(float dt, float speed, float normalMax, float boostMax, bool touching, float steering) {
  dt = std::max(dt, 0.0f);
  const float magnitude = std::abs(speed);
  speedRatio_ = normalMax > 0.0f ? std::clamp(magnitude / normalMax, 0.0f, 1.0f) : 0.0f;
  boost_ =
      boostMax > normalMax ? std::clamp((magnitude - normalMax) / (boostMax - normalMax), 0.0f, 1.0f) : 0.0f;
  const float target = BASE_FOV + SPEED_FOV * speedRatio_ + BOOST_FOV * boost_;
  const float ease = 1.0f - std::exp(-FOV_RATE * dt);
  fov_ += (target - fov_) * ease;
  const float leanTarget = -LEAN_MAX * std::clamp(steering, -1.0f, 1.0f) * speedRatio_;
  lean_ += (leanTarget - lean_) * ease;
  hitStarted_ = touching && !touching_;
  if (hitStarted_) {
    shakeLeft_ = SHAKE_TIME;
    shakeClock_ = 0.0f;
  }
  touching_ = touching;
  if (shakeLeft_ > 0.0f) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    shakeClock_ += dt;
  }
}

void SpeedFeel::Reset() {
  *this = SpeedFeel();
}

glm::vec3 SpeedFeel::shakeOffset() const {
  if (shakeLeft_ <= 0.0f) return glm::vec3(0.0f);
  // A fast rattle that dies away: two incommensurate wobbles so it never looks like a swing.
  const float size = SHAKE_SIZE * (shakeLeft_ / SHAKE_TIME);
  const float t = shakeClock_;
  return size * glm::vec3(std::sin(t * 71.0f), 0.6f * std::sin(t * 53.0f + 1.3f), 0.3f * std::sin(t * 37.0f));
}

float SpeedFeel::enginePitch() const {
  return 0.75f + 0.55f * speedRatio_ + 0.35f * boost_;
}

float SpeedFeel::engineVolume() const {
  return 0.25f + 0.3f * speedRatio_ + 0.15f * boost_;
}

}  // namespace game
