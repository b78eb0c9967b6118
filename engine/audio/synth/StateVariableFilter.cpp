/*
 * Filters one sample at a time, with two state values carrying the signal's history between calls.
 * Changing the cutoff or Q recomputes the coefficients but keeps that state, so a sweep continues
 * without a restart.
 */
#include "engine/audio/synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine::synth {

StateVariableFilter::StateVariableFilter(Mode mode, float sampleRate, float cutoff, float q)
    : mode_(mode), sampleRate_(sampleRate), cutoff_(cutoff), k_(1.0f / std::max(q, 0.05f)) {
  Recalculate();
}

void StateVariableFilter::setCutoff(float hz) {
  cutoff_ = hz;
  Recalculate();
}

void StateVariableFilter::setQ(float q) {
  // The floor on q avoids dividing by zero and limits the damping k_ to 20.
  k_ = 1.0f / std::max(q, 0.05f);
  Recalculate();
}

void StateVariableFilter::Recalculate() {
  // The tangent below grows without bound as the cutoff nears half the sample rate, so the cutoff
  // stops at 0.49 of it.
  const float fc = std::clamp(cutoff_, 10.0f, sampleRate_ * 0.49f);
  const float g = std::tan(std::numbers::pi_v<float> * fc / sampleRate_);
  a1_ = 1.0f / (1.0f + g * (g + k_));
  a2_ = g * a1_;
  a3_ = g * a2_;
}

float StateVariableFilter::Process(float input) {
  const float v3 = input - ic2_;
  const float v1 = a1_ * ic1_ + a2_ * v3;
  const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
  ic1_ = 2.0f * v1 - ic1_;
  ic2_ = 2.0f * v2 - ic2_;
  switch (mode_) {
    case Mode::LowPass:
      return v2;
    case Mode::BandPass:
      return v1;
    case Mode::HighPass:
      return input - k_ * v1 - v2;
  }
  return v2;
}

}  // namespace engine::synth
