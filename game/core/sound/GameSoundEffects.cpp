#include "game/core/sound/GameSoundEffects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/OnePoleFilter.h"
#include "engine/audio/synth/StateVariableFilter.h"

namespace game {

namespace {

using engine::synth::Noise;
using engine::synth::OnePoleFilter;
using engine::synth::SampleBuffer;
using engine::synth::StateVariableFilter;
using Mode = StateVariableFilter::Mode;

constexpr float kRate = static_cast<float>(GameSoundEffects::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
// How hard the engine's strokes are driven into its soft clip.
constexpr float kEngineDrive = 3.0f;

long Frames(float seconds) {
  return std::lround(seconds * kRate);
}

// A one-shot's finishing: no DC, a clean zero at the end, a fixed peak so all effects sit together. The
// peaks are scaled so that an effect on top of the music's loudest beat stays under full scale at the
// settings' full volume.
SampleBuffer Finish(SampleBuffer buffer, float peak) {
  constexpr float kHeadroom = 0.8f;
  buffer.RemoveDc();
  buffer.FadeOut(0.01f);
  buffer.Normalize(peak * kHeadroom);
  return buffer;
}

// Accept: two quick bell-like notes rising a fifth (C6 then G6).
SampleBuffer Ok() {
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, Frames(0.5f));
  const float notes[][2] = {{0.0f, 1046.5f}, {0.075f, 1568.0f}};
  for (const auto& [start, f] : notes) {
    const long begin = Frames(start);
    for (long i = 0; begin + i < out.frames(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float attack = std::min(1.0f, t / 0.002f);
      // The fundamental rings; the upper partials give the strike and die away quickly.
      const float tone = std::sin(kTwoPi * f * t) * std::exp(-t / 0.14f) +
                         0.35f * std::sin(kTwoPi * 2.0f * f * t) * std::exp(-t / 0.06f) +
                         0.12f * std::sin(kTwoPi * 3.01f * f * t) * std::exp(-t / 0.03f);
      out.at(begin + i, 0) += tone * attack * (start > 0.0f ? 1.0f : 0.8f);
    }
  }
  return Finish(std::move(out), 0.8f);
}

// Back out: a soft triangle blip that falls an octave.
SampleBuffer Cancel() {
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, Frames(0.2f));
  StateVariableFilter soften(Mode::LowPass, kRate, 2200.0f, 0.6f);
  float phase = 0.0f;
  for (long i = 0; i < out.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 330.0f + 330.0f * std::exp(-t / 0.05f);
    phase += f / kRate;
    phase -= std::floor(phase);
    const float tri = phase < 0.5f ? 4.0f * phase - 1.0f : 3.0f - 4.0f * phase;
    const float env = std::min(1.0f, t / 0.004f) * std::pow(std::max(0.0f, 1.0f - t / 0.19f), 2.0f);
    out.at(i, 0) = soften.Process(tri) * env;
  }
  return Finish(std::move(out), 0.7f);
}

// Page turn / carousel: band-passed noise sweeping up and back like air past the ear.
SampleBuffer Slide() {
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, Frames(0.32f));
  Noise noise(0x511de);
  StateVariableFilter band(Mode::BandPass, kRate, 600.0f, 1.3f);
  const float length = 0.32f;
  for (long i = 0; i < out.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float x = t / length;
    if (i % 16 == 0)
      band.setCutoff(500.0f *
                     std::pow(7.0f, std::sin(std::numbers::pi_v<float> * std::min(1.0f, x * 1.25f))));
    const float swell = std::pow(std::sin(std::numbers::pi_v<float> * x), 2.0f) * (1.0f - 0.4f * x);
    out.at(i, 0) = band.Process(noise.Next()) * swell;
  }
  return Finish(std::move(out), 0.6f);
}

// Refused: a short, dull knock with no pitch to speak of.
SampleBuffer Inactive() {
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, Frames(0.16f));
  Noise noise(0x7add);
  OnePoleFilter muffle(false, kRate, 700.0f);
  float phase = 0.0f;
  for (long i = 0; i < out.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 70.0f + 80.0f * std::exp(-t / 0.025f);
    phase += f / kRate;
    const float body = std::sin(kTwoPi * phase) * std::exp(-t / 0.045f);
    const float knock = noise.Next() * std::exp(-t / 0.006f) * 0.6f;
    out.at(i, 0) = muffle.Process(body + knock) * std::min(1.0f, t / 0.001f);
  }
  return Finish(std::move(out), 0.7f);
}

// A fence hit: a heavy, low wooden thump with a short rattle of the rail after it.
SampleBuffer Thud() {
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, Frames(0.32f));
  Noise noise(0x7bd);
  OnePoleFilter muffle(false, kRate, 420.0f);
  StateVariableFilter rattle(Mode::BandPass, kRate, 1400.0f, 2.0f);
  float phase = 0.0f;
  for (long i = 0; i < out.frames(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 48.0f + 90.0f * std::exp(-t / 0.03f);
    phase += f / kRate;
    const float body = std::sin(kTwoPi * phase) * std::exp(-t / 0.09f);
    const float hit = noise.Next();
    const float knock = hit * std::exp(-t / 0.01f) * 0.8f;
    const float rail = rattle.Process(hit) * std::exp(-t / 0.05f) * 0.35f;
    out.at(i, 0) = (muffle.Process(body + knock) + rail) * std::min(1.0f, t / 0.001f);
  }
  return Finish(std::move(out), 0.8f);
}

// The mower's small single-cylinder engine at idle: a chain of firing strokes, each a pop of exhaust
// ringing in the muffler and the deck. The loop is a whole number of strokes and every filter runs over
// it twice so its state at the end matches the start, which makes the loop seamless. Pitch (the
// source's) then follows the mower's speed.
SampleBuffer Engine() {
  const int strokes = GameSoundEffects::kEngineFiringsPerLoop;
  const long period = std::lround(kRate / GameSoundEffects::kEngineFiringRate);
  const long frames = period * strokes;
  std::vector<float> excitation(static_cast<std::size_t>(frames), 0.0f);
  Noise noise(0xe9619e);
  for (int s = 0; s < strokes; ++s) {
    // No two strokes are quite alike: a real engine never fires like a metronome.
    const float strength = 0.8f + 0.35f * noise.Unit();
    const long offset = s * period + std::lround(noise.Next() * period * 0.03f);
    for (long i = 0; i < period; ++i) {
      const float t = static_cast<float>(i) / kRate;
      const float pop = std::sin(kTwoPi * 90.0f * t) * std::exp(-t / 0.004f);
      const float hiss = noise.Next() * std::exp(-t / 0.007f) * 0.5f;
      const long at = ((offset + i) % frames + frames) % frames;
      excitation[static_cast<std::size_t>(at)] += (pop + hiss) * strength;
    }
  }
  StateVariableFilter muffler(Mode::BandPass, kRate, 160.0f, 2.5f);
  StateVariableFilter rasp(Mode::BandPass, kRate, 850.0f, 1.8f);
  StateVariableFilter body(Mode::LowPass, kRate, 2600.0f, 0.7f);
  OnePoleFilter noDc(true, kRate, 25.0f);
  SampleBuffer out(GameSoundEffects::kSampleRate, 1, frames, true);
  for (int pass = 0; pass < 2; ++pass) {
    for (long i = 0; i < frames; ++i) {
      const float x = excitation[static_cast<std::size_t>(i)];
      const float v = noDc.Process(body.Process(1.4f * muffler.Process(x) + 0.6f * rasp.Process(x)));
      if (pass == 1) out.at(i, 0) = v;
    }
  }
  // The pops are sharp and the gaps between them long, so the loop's loudness sits far under its peak
  // and the engine vanished under the music. A soft clip (the muffler's own saturation) thickens each
  // stroke: the same peak with several dB more body.
  out.RemoveDc();
  out.Normalize(1.0f);
  const float drive = std::tanh(kEngineDrive);
  for (long i = 0; i < frames; ++i) out.at(i, 0) = std::tanh(kEngineDrive * out.at(i, 0)) / drive;
  out.RemoveDc();
  out.Normalize(0.7f);
  return out;
}

}  // namespace

SampleBuffer GameSoundEffects::Render(SE sound) {
  switch (sound) {
    case SE::Ok:
      return Ok();
    case SE::Cancel:
      return Cancel();
    case SE::Engine:
      return Engine();
    case SE::Slide:
      return Slide();
    case SE::Thud:
      return Thud();
    case SE::Inactive:
    case SE::MAX:
      break;
  }
  return Inactive();
}

std::vector<engine::AudioClipPtr> GameSoundEffects::Clips() {
  static constexpr const char* kNames[] = {"Ok", "Cancel", "Engine", "Slide", "Inactive", "Thud"};
  std::vector<engine::AudioClipPtr> clips;
  for (int i = 0; i < static_cast<int>(SE::MAX); ++i)
    clips.push_back(Render(static_cast<SE>(i)).ToClip(kNames[i]));
  return clips;
}

}  // namespace game
