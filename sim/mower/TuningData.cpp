#include "sim/mower/TuningData.h"

#include "sim/mower/TuningConstants.h"

namespace game {

TuningLevels TuningLevels::Initial() {
  return {TuningConstants::TUNING_SPEED_INIT, TuningConstants::TUNING_STEERING_INIT,
          TuningConstants::TUNING_ACCEL_INIT};
}

void TuningData::Init(const LawnMowerData& d, TuningLevels levels) {
  lawnMowerData_ = d;
  levels_ = levels;
  const float s = static_cast<float>(levels.speed - TuningConstants::TUNING_SPEED_BASE);
  const float t = static_cast<float>(levels.steering - TuningConstants::TUNING_STEERING_BASE);
  const float a = static_cast<float>(levels.accel - TuningConstants::TUNING_ACCEL_BASE);
  speedMax_ = (1.0f + s * TuningConstants::TUNING_SPEED_SCALE) * d.SPEED_MAX;
  boostSpeedMax_ = (1.0f + s * TuningConstants::TUNING_SPEED_BOOST_SCALE) * d.BOOST_SPEED_MAX;
  steeringAngleMax_ = (1.0f + t * TuningConstants::TUNING_STEERING_SCALE) * d.STEERING_MAX;
  steeringDriftAngleMax_ = (1.0f + t * TuningConstants::TUNING_STEERING_DRIFT_SCALE) * d.STEERING_DRIFT_MAX;
  steeringAdd_ = t * TuningConstants::TUNING_STEERING_ADD_SCALE + d.STEERING_ADD;
  steeringDriftAdd_ = t * TuningConstants::TUNING_STEERING_DRIFT_ADD_SCALE + d.STEERING_DRIFT_ADD;
  steeringRegistAngle_ = t * TuningConstants::TUNING_STEERING_REGIST_ANGLE_SCALE + d.STEERING_REGIST_ANGLE;
  steeringRegistSpeed_ = t * TuningConstants::TUNING_STEERING_REGIST_SPEED_SCALE + d.STEERING_REGIST_SPEED;
  speedAdd_ = a * TuningConstants::TUNING_SPEED_ADD + d.SPEED_ADD;
}

}  // namespace game
