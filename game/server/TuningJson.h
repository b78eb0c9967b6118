#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

// The mower's tuning levels as they travel to the server with records and come back in rankings.
class TuningJson {
 public:
  static constexpr int kSpeedInit = 1;
  static constexpr int kSteeringInit = 3;
  static constexpr int kAccelInit = 0;

  // {"speed":1,"steering":3,"accel":0}: the player's current levels, no white space.
  static std::string Current();
  static std::string Write(int speed, int steering, int accel);

  // The integer members of a tuning object as they come. Empty text means the starting levels, and
  // so does text that is not a JSON object: a ranking row is still worth showing with its tuning unknown.
  static std::map<std::string, int> ToDictionary(std::string_view json);
};

}  // namespace game
