#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sim {

// Sine and cosine for the motion model, made of additions and multiplications only, so every build
// (either compiler, any libm) turns the same angle into the same bits. Accurate far beyond a float.
void SinCos(double radians, double& s, double& c);

// A rotation of `degrees` about `axis` (a unit vector), as glm::angleAxis builds it.
glm::quat AngleAxisDegrees(float degrees, const glm::vec3& axis);

// AngleAxisDegrees that keeps the last angle's sine and cosine. A mower holding its wheel (at the lock,
// or straight ahead) turns by the same angle step after step, and the series are the dearest part of a
// step; the same angle, bit for bit, gives the same quaternion either way.
class TurnMemo {
 public:
  glm::quat AngleAxisDegrees(float degrees, const glm::vec3& axis);

 private:
  bool set_ = false;
  uint32_t degreeBits_ = 0;
  float cos_ = 1.0f;
  float sin_ = 0.0f;
};

// A turn about the world's up axis only: the heading a course gives its start position.
inline glm::quat YawRotation(float degrees) {
  return AngleAxisDegrees(degrees, glm::vec3(0.0f, 1.0f, 0.0f));
}

}  // namespace sim
