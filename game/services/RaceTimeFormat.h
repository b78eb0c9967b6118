#pragma once

#include <string>

namespace game {

// A race time as the game shows it: minutes, seconds and milliseconds, "01:02:345" for 62.345 s.
// Minutes beyond 99 simply get more digits.
std::string FormatRaceTime(float seconds);

}  // namespace game
