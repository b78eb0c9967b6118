#pragma once

#include "sim/replay/Vec3.h"

namespace game {

// One sample of a recorded run, taken every 11th rendered frame.
struct ReplayData {
  float time = 0.0f;    // race time since the start signal, seconds
  int frame = 0;        // rendered frames since the start signal; a multiple of 11
  Vec3 pos;             // the mower's world position
  float angleY = 0.0f;  // world yaw of the mower's body, degrees
  int status = 0;       // the mower's status bits: 2 bare ground, 4 drifting, 8 boosting

  bool operator==(const ReplayData&) const = default;
};

}  // namespace game
