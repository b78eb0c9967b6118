#include "game/race/SplitTimes.h"

#include <algorithm>
#include <cmath>

namespace game::SplitTimes {

std::optional<float> Entry(const glm::vec3& a, const glm::vec3& b, const Box& box, float from) {
  // The piece clipped by the three slabs of the box; what is left, if anything, starts at the entry.
  float enter = std::max(from, 0.0f);
  float leave = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float d = b[axis] - a[axis];
    if (std::fabs(d) < 1e-9f) {
      if (a[axis] < box.min[axis] || a[axis] > box.max[axis]) return std::nullopt;
      continue;
    }
    float t0 = (box.min[axis] - a[axis]) / d;
    float t1 = (box.max[axis] - a[axis]) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return std::nullopt;
  }
  return enter;
}

std::vector<float> Crossings(const std::vector<float>& times, const std::vector<glm::vec3>& points,
                             const std::array<Box, ZONES_PER_LAP>& zones, int laps) {
  std::vector<float> found;
  const size_t count = std::min(times.size(), points.size());
  if (count == 0 || laps <= 0) return found;
  // A cursor on the path: piece `piece` (from point piece to piece + 1) at fraction `at`.
  size_t piece = 0;
  float at = 0.0f;
  const size_t wanted = static_cast<size_t>(laps) * ZONES_PER_LAP;
  while (found.size() < wanted) {
    const Box& box = zones[found.size() % ZONES_PER_LAP];
    std::optional<float> entry;
    if (count == 1) {
      entry = Entry(points[0], points[0], box);
    } else {
      for (; piece + 1 < count; ++piece, at = 0.0f) {
        entry = Entry(points[piece], points[piece + 1], box, at);
        if (entry) break;
      }
    }
    if (!entry) break;
    at = *entry;
    const size_t next = std::min(piece + 1, count - 1);
    found.push_back(times[piece] + (times[next] - times[piece]) * at);
  }
  return found;
}

}  // namespace game::SplitTimes
