#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace game {

// A mower model's driving parameters. Per-step values are tuned for the 50 Hz fixed step.
struct LawnMowerData {
  std::string MODEL_NAME;
  int LAWN_MOWER_ID = 0;
  float SPEED_MAX = 0;
  float BOOST_SPEED_MAX = 0;
  float BACK_SPEED_MAX = 0;
  float SPEED_ADD = 0;
  float BOOST_SPEED_ADD = 0;
  float BRAKE_COEFF = 0;
  float GRASS_BRAKE_COEFF = 0;
  float STEERING_MAX = 0;
  float STEERING_DRIFT_MAX = 0;
  float STEERING_THRESHOLD = 0;
  float STEERING_COEFF = 0;
  float STEERING_DRIFT_COEFF = 0;
  float STEERING_REGIST_COEFF = 0;
  float STEERING_DRIFT_REGIST_COEFF = 0;
  float REGIST_GROUND = 0;
  float STEERING_ADD = 0;
  float STEERING_DRIFT_ADD = 0;
  float STEERING_DRIFT_ANGLE_COEFF = 0;
  float STEERING_REGIST_ANGLE = 0;
  float STEERING_REGIST_SPEED = 0;
  float DRIFT_INTERVAL = 0;

  static LawnMowerData FromJson(const nlohmann::json& j);
};

}  // namespace game
