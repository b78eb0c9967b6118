#pragma once

#include "sim/mower/LawnMowerData.h"

namespace game {

// The three garage levels a mower is tuned with.
struct TuningLevels {
  int speed = 0;
  int steering = 0;
  int accel = 0;

  // The levels a new player starts with.
  static TuningLevels Initial();
};

// A mower record combined with the tuning levels: the nine numbers the motion model drives with.
// Immutable once built; a change of tuning shows at the next set-up.
class TuningData {
 public:
  void Init(const LawnMowerData& lawnMowerData, TuningLevels levels);

  const LawnMowerData& GetLawnMowerData() const { return lawnMowerData_; }
  // The levels these numbers were built from: what a record of this mower's race reports.
  TuningLevels GetLevels() const { return levels_; }
  float GetSpeedAdd() const { return speedAdd_; }
  float GetSpeedMax() const { return speedMax_; }
  float GetBoostSpeedMax() const { return boostSpeedMax_; }
  float GetSteeringAngleMax() const { return steeringAngleMax_; }
  float GetSteeringDriftAngleMax() const { return steeringDriftAngleMax_; }
  float GetSteeringAdd() const { return steeringAdd_; }
  float GetSteeringDriftAdd() const { return steeringDriftAdd_; }
  float GetSteeringRegistAngle() const { return steeringRegistAngle_; }
  float GetSteeringRegistSpeed() const { return steeringRegistSpeed_; }

 private:
  LawnMowerData lawnMowerData_;
  TuningLevels levels_;
  float speedAdd_ = 0.0f;
  float speedMax_ = 0.0f;
  float boostSpeedMax_ = 0.0f;
  float steeringAngleMax_ = 0.0f;
  float steeringDriftAngleMax_ = 0.0f;
  float steeringAdd_ = 0.0f;
  float steeringDriftAdd_ = 0.0f;
  float steeringRegistAngle_ = 0.0f;
  float steeringRegistSpeed_ = 0.0f;
};

}  // namespace game
