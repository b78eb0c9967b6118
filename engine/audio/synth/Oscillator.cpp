#include "engine/audio/synth/Oscillator.h"

#include <cmath>
#include <numbers>

namespace engine::synth {

namespace {

// Smooths the jump of a naive waveform around phase 0 (t is the phase, dt the increment per sample).
float PolyBlep(float t, float dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0f;
  }
  if (t > 1.0f - dt) {
    t = (t - 1.0f) / dt;
    return t * t + t + t + 1.0f;
  }
  return 0.0f;
}

float Wrap(float phase) {
  return phase - std::floor(phase);
}

}  // namespace

Oscillator::Oscillator(Waveform waveform, float sampleRate, float frequency, float phase)
    : waveform_(waveform), sampleRate_(sampleRate), increment_(frequency / sampleRate), phase_(Wrap(phase)) {}

float Oscillator::Next() {
  const float t = phase_;
  const float dt = increment_;
  float value = 0.0f;
  switch (waveform_) {
    case Waveform::Sine:
      value = std::sin(2.0f * std::numbers::pi_v<float> * t);
      break;
    case Waveform::Triangle:
      value = t < 0.5f ? 4.0f * t - 1.0f : 3.0f - 4.0f * t;
      break;
    case Waveform::Saw:
      value = 2.0f * t - 1.0f - PolyBlep(t, dt);
      break;
    case Waveform::Square:
    case Waveform::Pulse: {
      const float width = waveform_ == Waveform::Square ? 0.5f : width_;
      value = (t < width ? 1.0f : -1.0f) + PolyBlep(t, dt) - PolyBlep(Wrap(t - width + 1.0f), dt);
      // Remove the pulse's own DC so narrow pulses sit around zero like the square does, and scale the
      // now lopsided wave back into −1…1.
      value = (value - (2.0f * width - 1.0f)) / (1.0f + std::fabs(2.0f * width - 1.0f));
      break;
    }
  }
  phase_ = Wrap(phase_ + increment_);
  return value;
}

}  // namespace engine::synth
