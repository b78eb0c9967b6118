#pragma once

#include <cmath>
#include <numbers>

namespace engine::synth {

// The gentlest filter: 6 dB per octave. Used to take the edge off a tone and, as a high-pass, to keep a
// finished sound free of DC.
class OnePoleFilter {
 public:
  OnePoleFilter(bool highPass, float sampleRate, float cutoff)
      : highPass_(highPass), a_(std::exp(-2.0f * std::numbers::pi_v<float> * cutoff / sampleRate)) {}

  float Process(float input) {
    low_ = input + a_ * (low_ - input);
    return highPass_ ? input - low_ : low_;
  }

 private:
  bool highPass_;
  float a_;
  float low_ = 0.0f;
};

}  // namespace engine::synth
