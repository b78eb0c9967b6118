#include "sim/mower/StepMath.h"

#include <bit>
#include <cmath>

namespace sim {

void SinCos(double x, double& s, double& c) {
  // Reduce to r in [-pi/4, pi/4] and a quadrant; pi/2 in two parts keeps the reduction exact enough
  // for the few turns a heading ever makes. std::floor is exact on every platform.
  constexpr double kTwoOverPi = 0.63661977236758134308;
  constexpr double kPiOver2Hi = 1.57079632673412561417;
  constexpr double kPiOver2Lo = 6.07710050650619224932e-11;
  const double q = std::floor(x * kTwoOverPi + 0.5);
  const double r = (x - q * kPiOver2Hi) - q * kPiOver2Lo;
  const double r2 = r * r;
  // Taylor series to the 17th and 16th power: the remainder is below 1e-19 on the reduced range.
  const double sr =
      r * (1.0 + r2 * (-1.0 / 6 +
                       r2 * (1.0 / 120 +
                             r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 +
                                                       r2 * (-1.0 / 39916800 +
                                                             r2 * (1.0 / 6227020800 +
                                                                   r2 * (-1.0 / 1307674368000 +
                                                                         r2 * (1.0 / 355687428096000)))))))));
  const double cr =
      1.0 +
      r2 * (-1.0 / 2 +
            r2 * (1.0 / 24 +
                  r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 +
                                                               r2 * (1.0 / 479001600 +
                                                                     r2 * (-1.0 / 87178291200 +
                                                                           r2 * (1.0 / 20922789888000))))))));
  const long quadrant = static_cast<long>(q) & 3;
  switch (quadrant) {
    case 0:
      s = sr;
      c = cr;
      break;
    case 1:
      s = cr;
      c = -sr;
      break;
    case 2:
      s = -sr;
      c = -cr;
      break;
    default:
      s = -cr;
      c = sr;
      break;
  }
}

namespace {

// The cosine and sine of half of `degrees`, rounded to floats.
void HalfAngleCosSin(float degrees, float& c, float& s) {
  const double half = static_cast<double>(degrees) * (3.14159265358979323846 / 360.0);
  double sd = 0.0;
  double cd = 1.0;
  SinCos(half, sd, cd);
  c = static_cast<float>(cd);
  s = static_cast<float>(sd);
}

glm::quat FromHalfAngle(float c, float s, const glm::vec3& axis) {
  return glm::quat(c, axis.x * s, axis.y * s, axis.z * s);
}

}  // namespace

InverseRootsNearOne::InverseRootsNearOne() {
  for (int32_t i = -kNearOne; i <= kNearOne; ++i) {
    const float d = std::bit_cast<float>(kOneBits + i);
    factors_[static_cast<size_t>(i + kNearOne)] = 1.0f / std::sqrt(d);
  }
}

float InverseRootsNearOne::Far(float d) {
  return 1.0f / std::sqrt(d);
}

glm::quat AngleAxisDegrees(float degrees, const glm::vec3& axis) {
  float c = 1.0f;
  float s = 0.0f;
  HalfAngleCosSin(degrees, c, s);
  return FromHalfAngle(c, s, axis);
}

glm::quat TurnMemo::AngleAxisDegrees(float degrees, const glm::vec3& axis) {
  // Compared as bits: 0 and -0 are equal floats but turn into different signs of zero.
  const uint32_t bits = std::bit_cast<uint32_t>(degrees);
  if (!set_ || bits != degreeBits_) {
    HalfAngleCosSin(degrees, cos_, sin_);
    degreeBits_ = bits;
    set_ = true;
  }
  return FromHalfAngle(cos_, sin_, axis);
}

}  // namespace sim
