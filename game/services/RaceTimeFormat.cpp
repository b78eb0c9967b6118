/*
 * Splits a time in seconds into truncated minutes, seconds and milliseconds and pads them: 125.5
 * leaves 5.5 after two minutes, giving "02:05:500".
 */
#include "game/services/RaceTimeFormat.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

std::string FormatRaceTime(float time) {
  const int m = static_cast<int>(std::trunc(time / 60.0f));
  const float r = time - 60.0f * static_cast<float>(m);
  const int s = static_cast<int>(std::trunc(r));
  const int ms = static_cast<int>(std::trunc((r - std::trunc(r)) * 1000.0f));
  return fmt::format("{:02}:{:02}:{:03}", m, s, ms);
}

}  // namespace game
