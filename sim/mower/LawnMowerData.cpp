#include "sim/mower/LawnMowerData.h"

#include <utility>

#include "sim/base/JsonRead.h"

namespace game {

LawnMowerData LawnMowerData::FromJson(const nlohmann::json& j) {
  LawnMowerData m;
  ReadField(j, "MODEL_NAME", m.MODEL_NAME);
  ReadNumber(j, "LAWN_MOWER_ID", m.LAWN_MOWER_ID, NumberRange<int>{0, 999'999});
  // Speeds in units a second, per-step gains, per-step multipliers (at most 1, or the mower would
  // speed up by braking), angles in degrees: each range is wide of any mower worth tuning and
  // narrow enough that no step of the motion model can overflow.
  constexpr NumberRange<float> kSpeed{0.0f, 100.0f};
  constexpr NumberRange<float> kGain{0.0f, 10.0f};
  constexpr NumberRange<float> kMultiplier{0.0f, 1.0f};
  constexpr NumberRange<float> kTurnRate{0.0f, 720.0f};
  constexpr NumberRange<float> kAngle{0.0f, 180.0f};
  const struct {
    const char* key;
    float* field;
    NumberRange<float> range;
  } floats[] = {
      {"SPEED_MAX", &m.SPEED_MAX, kSpeed},
      {"BOOST_SPEED_MAX", &m.BOOST_SPEED_MAX, kSpeed},
      {"BACK_SPEED_MAX", &m.BACK_SPEED_MAX, {-100.0f, 0.0f}},
      {"SPEED_ADD", &m.SPEED_ADD, kGain},
      {"BOOST_SPEED_ADD", &m.BOOST_SPEED_ADD, kGain},
      {"BRAKE_COEFF", &m.BRAKE_COEFF, kMultiplier},
      {"GRASS_BRAKE_COEFF", &m.GRASS_BRAKE_COEFF, kMultiplier},
      {"STEERING_MAX", &m.STEERING_MAX, kTurnRate},
      {"STEERING_DRIFT_MAX", &m.STEERING_DRIFT_MAX, kTurnRate},
      {"STEERING_THRESHOLD", &m.STEERING_THRESHOLD, kAngle},
      {"STEERING_COEFF", &m.STEERING_COEFF, kGain},
      {"STEERING_DRIFT_COEFF", &m.STEERING_DRIFT_COEFF, kGain},
      {"STEERING_REGIST_COEFF", &m.STEERING_REGIST_COEFF, kGain},
      {"STEERING_DRIFT_REGIST_COEFF", &m.STEERING_DRIFT_REGIST_COEFF, kGain},
      {"REGIST_GROUND", &m.REGIST_GROUND, kMultiplier},
      {"STEERING_ADD", &m.STEERING_ADD, {0.0f, 100.0f}},
      {"STEERING_DRIFT_ADD", &m.STEERING_DRIFT_ADD, {0.0f, 100.0f}},
      {"STEERING_DRIFT_ANGLE_COEFF", &m.STEERING_DRIFT_ANGLE_COEFF, kGain},
      {"STEERING_REGIST_ANGLE", &m.STEERING_REGIST_ANGLE, kAngle},
      {"STEERING_REGIST_SPEED", &m.STEERING_REGIST_SPEED, kSpeed},
      {"DRIFT_INTERVAL", &m.DRIFT_INTERVAL, {0.0f, 60.0f}},
  };
  for (const auto& f : floats) ReadNumber(j, f.key, *f.field, f.range);
  // The drift colour ramp divides by it.
  if (!(m.DRIFT_INTERVAL > 0))
    throw DataFormatError("DRIFT_INTERVAL must be positive", {std::string("DRIFT_INTERVAL")});
  return m;
}

}  // namespace game
