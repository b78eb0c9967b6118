#pragma once

namespace sim {

// Raised whenever a change to the motion model, the field or the lap rule would drive a recorded input
// differently. The server re-drives only runs recorded under the version it was built with.
inline constexpr int SIM_VERSION = 1;

}  // namespace sim
