#include "sim/mower/StepMath.h"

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

glm::quat AngleAxisDegrees(float degrees, const glm::vec3& axis) {
  const double half = static_cast<double>(degrees) * (3.14159265358979323846 / 360.0);
  double s = 0.0;
  double c = 1.0;
  SinCos(half, s, c);
  const float fs = static_cast<float>(s);
  return glm::quat(static_cast<float>(c), axis.x * fs, axis.y * fs, axis.z * fs);
}

}  // namespace sim
