#pragma once

namespace game {

// The tuning model: the levels a garage offers and what each level changes in the mower's numbers.
// The game and the server that re-drives a run build the same mower from them.
struct TuningConstants {
  // Tuning points shared by the three levels, and the levels a new player starts with.
  static constexpr int TUNING_PARAMRETER_MAX = 5;
  static constexpr int TUNING_LEVEL_MAX = 4;  // the highest level of one attribute
  static constexpr int TUNING_SPEED_INIT = 1;
  static constexpr int TUNING_STEERING_INIT = 3;
  static constexpr int TUNING_ACCEL_INIT = 0;

  // At these levels a mower drives exactly as its parameter record says.
  static constexpr int TUNING_SPEED_BASE = 2;
  static constexpr int TUNING_STEERING_BASE = 2;
  static constexpr int TUNING_ACCEL_BASE = 0;

  // What one level away from the base changes.
  static constexpr float TUNING_SPEED_SCALE = 0.11f;
  static constexpr float TUNING_SPEED_BOOST_SCALE = 0.09f;
  static constexpr float TUNING_SPEED_ADD = 0.01f;
  static constexpr float TUNING_STEERING_SCALE = 0.12f;
  static constexpr float TUNING_STEERING_DRIFT_SCALE = 0.08f;
  static constexpr float TUNING_STEERING_ADD_SCALE = 0.05f;
  static constexpr float TUNING_STEERING_DRIFT_ADD_SCALE = 0.04f;
  static constexpr float TUNING_STEERING_REGIST_ANGLE_SCALE = 1.8f;
  static constexpr float TUNING_STEERING_REGIST_SPEED_SCALE = 1.2f;
};

}  // namespace game
