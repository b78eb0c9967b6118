/*
 * Grows an axis-aligned box to take in a point, and finds the axis-aligned box around a
 * transformed one.
 */
#include "engine/render/Bounds.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const glm::vec3& point) {
  *this = FromMinMax(glm::min(min(), point), glm::max(max(), point));
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const {
  const glm::vec3 c = glm::vec3(matrix * glm::vec4(center, 1.0f));
  glm::vec3 e(0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    // Absolute values give the farthest corner on each axis: half sizes of 1 turned 45 degrees
    // reach 0.707 + 0.707 = 1.414.
    for (int i = 0; i < 3; ++i) e[axis] += std::abs(matrix[i][axis]) * extents[i];
  }
  return {c, e};
}

}  // namespace engine
