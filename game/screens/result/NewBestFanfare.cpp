#include "game/screens/result/NewBestFanfare.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/StateVariableFilter.h"
#include "game/core/sound/GameSoundEffects.h"

namespace game {

namespace {

using engine::synth::SampleBuffer;
using engine::synth::StateVariableFilter;

constexpr float kRate = static_cast<float>(GameSoundEffects::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

long Frames(float seconds) {
  return std::lround(seconds * kRate);
}

}  // namespace

SampleBuffer NewBestFanfare::Render() {
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, Frames(SECONDS));
  const float notes[] = {783.99f, 1046.5f, 1318.5f, 1568.0f, 2093.0f};
  const int count = static_cast<int>(std::size(notes));
  for (int n = 0; n < count; ++n) {
    const bool last = n == count - 1;
    const float f = notes[n];
    // The run's notes are short strikes; the last one rings on.
    const float ring = last ? 0.45f : 0.12f;
    const long begin = Frames(NOTE_GAP * static_cast<float>(n));
    for (long i = 0; begin + i < out.frames(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float attack = std::min(1.0f, t / 0.002f);
      const float vibrato = last ? 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t) : 1.0f;
      const float tone = std::sin(kTwoPi * f * vibrato * t) * std::exp(-t / ring) +
                         0.35f * std::sin(kTwoPi * 2.0f * f * t) * std::exp(-t / (ring * 0.4f)) +
                         0.12f * std::sin(kTwoPi * 3.01f * f * t) * std::exp(-t / 0.03f);
      out.at(begin + i, 0) += tone * attack * (last ? 1.0f : 0.75f);
    }
  }
  // Sparkle: high band-passed noise in a quick flutter, swelling in with the top note.
  engine::synth::Noise noise(0x5ba7c1e);
  StateVariableFilter band(StateVariableFilter::Mode::BandPass, kRate, 7000.0f, 2.0f);
  const long from = Frames(NOTE_GAP * static_cast<float>(count - 1));
  for (long i = from; i < out.frames(); ++i) {
    const float t = static_cast<float>(i - from) / kRate;
    const float flutter = 0.5f + 0.5f * std::sin(kTwoPi * 18.0f * t);
    const float env = std::min(1.0f, t / 0.05f) * std::exp(-t / 0.3f);
    out.at(i, 0) += band.Process(noise.Next()) * env * flutter * 0.35f;
  }
  out.RemoveDc();
  out.FadeOut(0.05f);
  out.Normalize(0.8f);
  return out;
}

const engine::AudioClipPtr& NewBestFanfare::Clip() {
  static const engine::AudioClipPtr clip = Render().ToClip("NewBest");
  return clip;
}

}  // namespace game
