/*
 * Turns tuning levels into compact JSON for upload, and turns such text back into a name-to-level
 * map.
 */
#include "game/server/TuningJson.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "game/data/GamePlayerPrefs.h"
#include "game/server/ReplyJson.h"

namespace game {

std::string TuningJson::Current() {
  return Write(GamePlayerPrefs::GetTuningSpeed(), GamePlayerPrefs::GetTuningSteering(),
               GamePlayerPrefs::GetTuningAccel());
}

std::string TuningJson::Write(int speed, int steering, int accel) {
  // Doubled braces are fmt's escape for literal ones.
  return fmt::format(R"({{"speed":{},"steering":{},"accel":{}}})", speed, steering, accel);
}

std::map<std::string, int> TuningJson::ToDictionary(std::string_view json) {
  const std::map<std::string, int> starting{
      {"speed", kSpeedInit}, {"steering", kSteeringInit}, {"accel", kAccelInit}};
  if (json.empty()) return starting;
  const auto parsed = nlohmann::json::parse(json, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded() || !parsed.is_object()) return starting;
  std::map<std::string, int> out;
  for (const auto& [key, value] : parsed.items()) {
    // Int also takes digit strings, so the second test narrows it: 3 is kept, while "3" and 2.5
    // are dropped. Dropped or absent names are not filled in, so {} gives an empty map, not the
    // starting levels.
    if (const auto level = ReplyJson::Int(value); level && value.is_number_integer()) out[key] = *level;
  }
  return out;
}

}  // namespace game
