#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sim {

// Sine and cosine for the motion model, made of additions and multiplications only, so every build
// (either compiler, any libm) turns the same angle into the same bits. Accurate far beyond a float.
void SinCos(double radians, double& s, double& c);

// A rotation of `degrees` about `axis` (a unit vector), as glm::angleAxis builds it.
glm::quat AngleAxisDegrees(float degrees, const glm::vec3& axis);

// A turn about the world's up axis only: the heading a course gives its start position.
inline glm::quat YawRotation(float degrees) {
  return AngleAxisDegrees(degrees, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace sim
