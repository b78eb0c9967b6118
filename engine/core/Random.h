#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine's random source; seedable so headless runs and tests repeat exactly.
class Random {
 public:
  static void InitState(std::uint32_t seed);
  // Integer in [min, maxExclusive); min when the range is empty.
  static int Range(int min, int maxExclusive);
  // Float in [min, max].
  static float Range(float min, float max);
  static float value();  // [0, 1]

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
