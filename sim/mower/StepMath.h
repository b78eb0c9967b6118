#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace sim {

// Sine and cosine for the motion model, made of additions and multiplications only, so every build
// (either compiler, any libm) turns the same angle into the same bits. Accurate far beyond a float.
void SinCos(double radians, double& s, double& c);

// 1 / sqrt(d), as glm::normalize scales by, for squared lengths d within kNearOne floats of 1 from a
// table worked out once with the same division and square root, and afresh for any other d. Both are
// correctly rounded, so the table gives the very bits the division would.
class InverseRootsNearOne {
 public:
  static constexpr int32_t kNearOne = 64;

  static const InverseRootsNearOne& Table() {
    static const InverseRootsNearOne table;
    return table;
  }

  float Of(float d) const {
    const int32_t offset = std::bit_cast<int32_t>(d) - kOneBits;
    if (offset < -kNearOne || offset > kNearOne) return Far(d);
    return factors_[static_cast<size_t>(offset + kNearOne)];
  }

 private:
  static constexpr int32_t kOneBits = std::bit_cast<int32_t>(1.0f);

  InverseRootsNearOne();
  static float Far(float d);

  float factors_[2 * kNearOne + 1];
};

// glm::normalize, bit for bit, without its square root and division for the vectors the step
// normalises: they are all already within a few units in the last place of unit length.
inline glm::vec3 Normalize(const glm::vec3& v) {
  return v * InverseRootsNearOne::Table().Of(glm::dot(v, v));
}

// Whether two glm vectors or quaternions hold the same floats bit for bit: 0 and -0 differ, where ==
// takes them for equal.
template <typename V>
bool SameBits(const V& a, const V& b) {
  for (typename V::length_type i = 0; i < V::length(); ++i)
    if (std::bit_cast<uint32_t>(a[i]) != std::bit_cast<uint32_t>(b[i])) return false;
  return true;
}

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
