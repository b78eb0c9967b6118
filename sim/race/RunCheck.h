#pragma once

#include <cstdint>
#include <string>

#include "sim/race/Redrive.h"

namespace sim {

// Whether a claimed time is the time of the run its inputs drive. The race clock adds up rendered
// frames, and a lap counts in the fixed step after its goal was seen, somewhere inside a frame: so the
// claimed time trails the re-driven finish (finishing step × 20 ms) by less than one step and one
// frame, and never leads it. Frames are taken to be at most MAX_FRAME_MS long (20 frames a second);
// the clock's float sums and the cut to whole milliseconds are allowed CLOCK_MS more either way.
struct RunCheck {
  static constexpr int64_t STEP_MS = 20;
  static constexpr int64_t MAX_FRAME_MS = 50;
  static constexpr int64_t CLOCK_MS = 2;

  bool verified = false;
  // Why the run is refused, for the reply; empty when verified.
  std::string reason;

  static RunCheck Judge(const RedriveResult& run, int laps, int64_t claimedMs);
};

}  // namespace sim
