#pragma once

#include <cstdint>

namespace engine::synth {

// White noise from a fixed seed, so every generated sound comes out bit-for-bit the same on each run.
class Noise {
 public:
  explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed == 0 ? 1u : seed) {}

  // Uniform in −1…1.
  float Next() { return static_cast<float>(NextBits()) * (2.0f / 4294967296.0f) - 1.0f; }
  // Uniform in 0…1.
  float Unit() { return static_cast<float>(NextBits()) * (1.0f / 4294967296.0f); }

 private:
  std::uint32_t NextBits() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  std::uint32_t state_;
};

}  // namespace engine::synth
