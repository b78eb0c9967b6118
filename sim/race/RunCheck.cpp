#include "sim/race/RunCheck.h"

#include <fmt/format.h>

namespace sim {

RunCheck RunCheck::Judge(const RedriveResult& run, int laps, int64_t claimedMs) {
  RunCheck check;
  if (!run.finished) {
    check.reason =
        fmt::format("the inputs drive {} of {} laps and never reach the goal", run.lapSteps.size(), laps);
    return check;
  }
  const int64_t finishMs = static_cast<int64_t>(run.finishStep) * STEP_MS;
  const int64_t earliest = finishMs - STEP_MS - MAX_FRAME_MS - CLOCK_MS;
  const int64_t latest = finishMs + CLOCK_MS;
  if (claimedMs < earliest || claimedMs > latest) {
    check.reason = fmt::format("the inputs finish at {} ms, the record claims {} ms", finishMs, claimedMs);
    return check;
  }
  check.verified = true;
  return check;
}

}  // namespace sim
