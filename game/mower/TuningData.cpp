/*
 * Combines a mower record with three tuning levels into the figures the motion model reads. Each
 * figure is linear in one level's distance from its base constant, so a level equal to its base
 * leaves the record's own value.
 */
#include "game/mower/TuningData.h"

#include "game/data/Constants.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

TuningLevels TuningLevels::Initial() {
  return {Constants::TUNING_SPEED_INIT, Constants::TUNING_STEERING_INIT, Constants::TUNING_ACCEL_INIT};
}

TuningLevels TuningLevels::FromPlayerPrefs() {
  // Speed, steering, acceleration: the order the levels have always been read in.
  TuningLevels levels;
  levels.speed = GamePlayerPrefs::GetTuningSpeed();
  levels.steering = GamePlayerPrefs::GetTuningSteering();
  levels.accel = GamePlayerPrefs::GetTuningAccel();
  return levels;
}

void TuningData::Init(const LawnMowerData& lawnMowerData) {
  Init(lawnMowerData, TuningLevels::FromPlayerPrefs());
}

void TuningData::Init(const LawnMowerData& d, TuningLevels levels) {
  // The record and levels are copied, so a later change to the caller's objects does not reach
  // these figures until Init runs again.
  lawnMowerData_ = d;
  levels_ = levels;
  const float s = static_cast<float>(levels.speed - Constants::TUNING_SPEED_BASE);
  const float t = static_cast<float>(levels.steering - Constants::TUNING_STEERING_BASE);
  const float a = static_cast<float>(levels.accel - Constants::TUNING_ACCEL_BASE);
  // Limits are scaled by a factor: with a scale of 0.05, two steps above base turn 10 into 11.
  speedMax_ = (1.0f + s * Constants::TUNING_SPEED_SCALE) * d.SPEED_MAX;
  boostSpeedMax_ = (1.0f + s * Constants::TUNING_SPEED_BOOST_SCALE) * d.BOOST_SPEED_MAX;
  steeringAngleMax_ = (1.0f + t * Constants::TUNING_STEERING_SCALE) * d.STEERING_MAX;
  steeringDriftAngleMax_ = (1.0f + t * Constants::TUNING_STEERING_DRIFT_SCALE) * d.STEERING_DRIFT_MAX;
  // From here on a step adds a flat amount, the same whatever the record's value.
  steeringAdd_ = t * Constants::TUNING_STEERING_ADD_SCALE + d.STEERING_ADD;
  steeringDriftAdd_ = t * Constants::TUNING_STEERING_DRIFT_ADD_SCALE + d.STEERING_DRIFT_ADD;
  steeringRegistAngle_ = t * Constants::TUNING_STEERING_REGIST_ANGLE_SCALE + d.STEERING_REGIST_ANGLE;
  steeringRegistSpeed_ = t * Constants::TUNING_STEERING_REGIST_SPEED_SCALE + d.STEERING_REGIST_SPEED;
  speedAdd_ = a * Constants::TUNING_SPEED_ADD + d.SPEED_ADD;
}

}  // namespace game
