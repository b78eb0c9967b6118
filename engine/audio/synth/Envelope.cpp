#include "engine/audio/synth/Envelope.h"

#include <algorithm>

namespace engine::synth {

namespace {

float Held(const Envelope& e, float t) {
  if (t < 0.0f) return 0.0f;
  if (t < e.attack) return t / e.attack;
  const float d = t - e.attack;
  if (d < e.decay) {
    // A squared fall reads as the quick-then-slow decay of a struck or plucked sound.
    const float x = 1.0f - d / e.decay;
    return e.sustain + (1.0f - e.sustain) * x * x;
  }
  return e.sustain;
}

}  // namespace

float Envelope::At(float t, float gate) const {
  if (t < 0.0f) return 0.0f;
  if (t < gate) return Held(*this, t);
  if (release <= 0.0f || t >= gate + release) return 0.0f;
  const float x = std::clamp((t - gate) / release, 0.0f, 1.0f);
  const float y = 1.0f - x;
  return Held(*this, gate) * y * y * y;
}

}  // namespace engine::synth
