#include "game/data/LawnMowerData.h"

#include <utility>

#include "game/data/JsonRead.h"

namespace game {

LawnMowerData LawnMowerData::FromJson(const nlohmann::json& j) {
  LawnMowerData m;
  ReadField(j, "MODEL_NAME", m.MODEL_NAME);
  ReadNumber(j, "LAWN_MOWER_ID", m.LAWN_MOWER_ID);
  const std::pair<const char*, float*> floats[] = {
      {"SPEED_MAX", &m.SPEED_MAX},
      {"BOOST_SPEED_MAX", &m.BOOST_SPEED_MAX},
      {"BACK_SPEED_MAX", &m.BACK_SPEED_MAX},
      {"SPEED_ADD", &m.SPEED_ADD},
      {"BOOST_SPEED_ADD", &m.BOOST_SPEED_ADD},
      {"BRAKE_COEFF", &m.BRAKE_COEFF},
      {"GRASS_BRAKE_COEFF", &m.GRASS_BRAKE_COEFF},
      {"STEERING_MAX", &m.STEERING_MAX},
      {"STEERING_DRIFT_MAX", &m.STEERING_DRIFT_MAX},
      {"STEERING_THRESHOLD", &m.STEERING_THRESHOLD},
      {"STEERING_COEFF", &m.STEERING_COEFF},
      {"STEERING_DRIFT_COEFF", &m.STEERING_DRIFT_COEFF},
      {"STEERING_REGIST_COEFF", &m.STEERING_REGIST_COEFF},
      {"STEERING_DRIFT_REGIST_COEFF", &m.STEERING_DRIFT_REGIST_COEFF},
      {"REGIST_GROUND", &m.REGIST_GROUND},
      {"STEERING_ADD", &m.STEERING_ADD},
      {"STEERING_DRIFT_ADD", &m.STEERING_DRIFT_ADD},
      {"STEERING_DRIFT_ANGLE_COEFF", &m.STEERING_DRIFT_ANGLE_COEFF},
      {"STEERING_REGIST_ANGLE", &m.STEERING_REGIST_ANGLE},
      {"STEERING_REGIST_SPEED", &m.STEERING_REGIST_SPEED},
      {"DRIFT_INTERVAL", &m.DRIFT_INTERVAL},
  };
  for (const auto& [key, field] : floats) ReadNumber(j, key, *field);
  // The drift colour ramp divides by it.
  if (!(m.DRIFT_INTERVAL > 0)) throw DataFormatError("DRIFT_INTERVAL must be positive");
  return m;
}

}  // namespace game
