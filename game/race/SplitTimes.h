#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

namespace game {

// When a run entered its checkpoints and goal, found on the straight pieces between its positions. The
// zones are taken in the lap order (the three checkpoints, then the goal), each looked for only after
// the one before was entered, so a ghost and the player are timed by one rule.
namespace SplitTimes {

// An axis-aligned zone, inside or on its surface counting as in.
struct Box {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
};

// Zones per lap: three checkpoints and the goal.
constexpr int ZONES_PER_LAP = 4;

// Where along the piece from `a` (at 0) to `b` (at 1) it first is inside `box`, not before `from`; none
// when it misses the box.
std::optional<float> Entry(const glm::vec3& a, const glm::vec3& b, const Box& box, float from = 0.0f);

// The race time the run entered each zone, in driving order (lap 0's three checkpoints and goal, lap 1's,
// …), for `laps` laps of `zones`. A run that misses a zone (it ended, or never drove through) ends the
// list there. `times` are the race times of `points`, rising.
std::vector<float> Crossings(const std::vector<float>& times, const std::vector<glm::vec3>& points,
                             const std::array<Box, ZONES_PER_LAP>& zones, int laps);

}  // namespace SplitTimes

}  // namespace game
