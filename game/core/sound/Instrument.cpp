/*
 * Synthesises single notes and drum hits as mono sample buffers. RenderInstrument packs its
 * arguments into a NoteEvent, and the function for the chosen instrument computes a Scratch sample
 * by sample from oscillators, noise and filters created for that note. Level then scales the
 * result so the voices balance against each other. Nothing is kept between calls, so notes are
 * independent and the same arguments, seed included, give the same samples. Buffers have their own
 * lengths and often outlast the gate.
 */
#include "game/core/sound/Instrument.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Noise.h"
#include "engine/audio/synth/OnePoleFilter.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/StateVariableFilter.h"

namespace game {

namespace {

using engine::synth::Envelope;
using engine::synth::Noise;
using engine::synth::OnePoleFilter;
using engine::synth::Oscillator;
using engine::synth::StateVariableFilter;
using engine::synth::Waveform;
using Mode = StateVariableFilter::Mode;

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

struct NoteEvent {
  float gate;
  float frequency;
  std::uint32_t seed;
};

// Drum hits open over half a millisecond: a hit that starts at full level is a click of its own.
float Onset(float t) {
  return std::min(1.0f, t / 0.0005f);
}

// Turns a detuning into a frequency ratio, 1200 cents being an octave. Cents(7) is about 1.00405,
// so 440 Hz becomes roughly 441.8 Hz.
float Cents(float cents) {
  return std::pow(2.0f, cents / 1200.0f);
}

// A voice renders into a mono scratch signal that is then panned into the mix.
struct Scratch {
  // Holds at least one sample, so even a length of zero gives a non-empty, silent buffer.
  explicit Scratch(float seconds, float rate)
      : rate(rate), samples(static_cast<std::size_t>(std::max(1.0f, seconds * rate)), 0.0f) {}
  float rate;
  std::vector<float> samples;
  long size() const { return static_cast<long>(samples.size()); }
  float t(long i) const { return static_cast<float>(i) / rate; }
};

Scratch Lead(const NoteEvent& n, float rate) {
  const Envelope env{0.008f, 0.12f, 0.65f, 0.09f};
  Scratch s(env.Length(n.gate), rate);
  Oscillator pulse(Waveform::Pulse, rate, n.frequency);
  pulse.setPulseWidth(0.3f);
  Oscillator body(Waveform::Triangle, rate, n.frequency);
  // The cutoff follows the note so that low and high notes keep a similar tone, up to a ceiling:
  // 440 Hz gives 2640 Hz, while anything above 1000 Hz stays at 6000 Hz.
  StateVariableFilter tone(Mode::LowPass, rate, std::min(n.frequency * 6.0f, 6000.0f), 0.8f);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    // Vibrato creeps in only on held notes, like a singer's.
    const float depth = std::clamp((t - 0.15f) / 0.2f, 0.0f, 1.0f) * 0.004f;
    // Depth is zero until 0.15 s, half at 0.25 s and full from 0.35 s, where the pitch swings by
    // 0.4% either way. Both oscillators get the same frequency, so they stay in tune with each
    // other.
    const float f = n.frequency * (1.0f + depth * std::sin(kTau * 5.5f * t));
    pulse.setFrequency(f);
    body.setFrequency(f);
    s.samples[static_cast<std::size_t>(i)] =
        tone.Process(0.6f * pulse.Next() + 0.4f * body.Next()) * env.At(t, n.gate);
  }
  return s;
}

Scratch SawLead(const NoteEvent& n, float rate) {
  const Envelope env{0.005f, 0.15f, 0.7f, 0.1f};
  Scratch s(env.Length(n.gate), rate);
  // Two saws 14 cents apart drift in and out of phase, which thickens the sound; around 440 Hz
  // they beat about 3.6 times a second.
  Oscillator a(Waveform::Saw, rate, n.frequency * Cents(-7.0f));
  Oscillator b(Waveform::Saw, rate, n.frequency * Cents(7.0f), 0.37f);
  StateVariableFilter tone(Mode::LowPass, rate, 5000.0f, 1.1f);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    // The cutoff drops from 5200 Hz towards 1800 Hz, reaching about 3050 Hz after 0.12 s, so the
    // attack is brightest. Stepping it every 32 samples saves work and is still under a
    // millisecond at 44100 Hz. Sample 0 is included, so the constructor's cutoff is replaced
    // before any sound passes.
    if (i % 32 == 0) tone.setCutoff(1800.0f + 3400.0f * std::exp(-t / 0.12f));
    s.samples[static_cast<std::size_t>(i)] = tone.Process(0.5f * (a.Next() + b.Next())) * env.At(t, n.gate);
  }
  return s;
}

Scratch Bell(const NoteEvent& n, float rate) {
  // The gate is not used: a bell rings for its full 1.1 s however short the written note is.
  const float length = 1.1f;
  Scratch s(length, rate);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    // Two-operator FM with an inharmonic ratio: the bright strike fades faster than the tone.
    const float index = 2.2f * std::exp(-t / 0.12f);
    const float mod = std::sin(kTau * 3.5f * n.frequency * t);
    // The decay alone would still leave about 4% at the end, and cutting that off would click, so
    // the last 50 ms also fade linearly to zero.
    const float amp =
        std::exp(-t / 0.35f) * std::min(1.0f, t / 0.002f) * std::min(1.0f, (length - t) / 0.05f);
    s.samples[static_cast<std::size_t>(i)] = std::sin(kTau * n.frequency * t + index * mod) * amp;
  }
  return s;
}

Scratch Pluck(const NoteEvent& n, float rate) {
  const float length = n.gate + 0.25f;
  Scratch s(length, rate);
  // Karplus–Strong: a burst of noise circulating in a delay the length of one period, softened on each
  // pass, rings like a plucked string.
  const auto period = static_cast<std::size_t>(std::max(2.0f, rate / n.frequency));
  std::vector<float> line(period);
  Noise noise(n.seed);
  OnePoleFilter soften(false, rate, 3500.0f);
  for (float& v : line) v = soften.Process(noise.Next());
  std::size_t at = 0;
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    const std::size_t next = (at + 1) % period;
    const float out = line[at];
    // Averaging neighbours wears away high frequencies first, and 0.996 takes a little more on
    // each trip. A 100-sample line at 44100 Hz makes 441 trips a second, so that factor alone
    // leaves about 17% after one second. `out` must be read before this overwrite.
    line[at] = 0.5f * (line[at] + line[next]) * 0.996f;
    at = next;
    // Full level while held, then a cubic fade over the extra 0.25 s: halfway through, an eighth
    // remains.
    const float damp = t < n.gate ? 1.0f : std::pow(std::max(0.0f, 1.0f - (t - n.gate) / 0.25f), 3.0f);
    s.samples[static_cast<std::size_t>(i)] = out * damp;
  }
  return s;
}

Scratch Pad(const NoteEvent& n, float rate) {
  const Envelope env{0.25f, 0.3f, 0.8f, 0.45f};
  Scratch s(env.Length(n.gate), rate);
  Oscillator a(Waveform::Saw, rate, n.frequency * Cents(-9.0f));
  Oscillator b(Waveform::Saw, rate, n.frequency, 0.21f);
  Oscillator c(Waveform::Saw, rate, n.frequency * Cents(9.0f), 0.63f);
  StateVariableFilter tone(Mode::LowPass, rate, 1600.0f, 0.7f);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    // Dividing by three keeps the sum within the range of a single saw.
    s.samples[static_cast<std::size_t>(i)] =
        tone.Process((a.Next() + b.Next() + c.Next()) / 3.0f) * env.At(t, n.gate);
  }
  return s;
}

Scratch Bass(const NoteEvent& n, float rate) {
  const Envelope env{0.004f, 0.12f, 0.8f, 0.05f};
  Scratch s(env.Length(n.gate), rate);
  Oscillator tri(Waveform::Triangle, rate, n.frequency);
  Oscillator square(Waveform::Square, rate, n.frequency);
  StateVariableFilter tone(Mode::LowPass, rate, 1500.0f, 0.9f);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    if (i % 32 == 0) tone.setCutoff(450.0f + 1100.0f * std::exp(-t / 0.06f));
    s.samples[static_cast<std::size_t>(i)] =
        tone.Process(0.75f * tri.Next() + 0.25f * square.Next()) * env.At(t, n.gate);
  }
  return s;
}

Scratch Kick(const NoteEvent& n, float rate) {
  Scratch s(0.42f, rate);
  Noise noise(n.seed);
  float phase = 0.0f;
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    const float f = 48.0f + 110.0f * std::exp(-t / 0.035f);
    // The pitch falls from 158 Hz towards 48 Hz, so phase has to be accumulated; sin(kTau * f * t)
    // with a changing f would bend the pitch wrongly. It reaches only about 24 cycles, so it needs
    // no wrapping.
    phase += f / rate;
    const float body = std::sin(kTau * phase) * std::exp(-t / 0.16f);
    const float click = t < 0.003f ? noise.Next() * 0.4f * (1.0f - t / 0.003f) : 0.0f;
    const float tail = std::min(1.0f, (0.42f - t) / 0.03f);
    s.samples[static_cast<std::size_t>(i)] = (body + click) * tail * Onset(t);
  }
  return s;
}

Scratch Snare(const NoteEvent& n, float rate) {
  Scratch s(0.26f, rate);
  Noise noise(n.seed);
  StateVariableFilter snap(Mode::BandPass, rate, 3800.0f, 0.7f);
  OnePoleFilter low(true, rate, 900.0f);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    const float tone = std::sin(kTau * 185.0f * t) * std::exp(-t / 0.045f);
    const float rattle = snap.Process(low.Process(noise.Next())) * 2.2f * std::exp(-t / 0.065f);
    const float tail = std::min(1.0f, (0.26f - t) / 0.02f);
    s.samples[static_cast<std::size_t>(i)] = (0.55f * tone + rattle) * Onset(t) * tail;
  }
  return s;
}

// Shared by both hats and the crash, which differ only in length, decay and cutoff. The closing
// fade is a fifth of the length, 18 ms for a closed hat and 0.32 s for a crash, so it suits short
// and long hits alike.
Scratch Cymbal(const NoteEvent& n, float rate, float length, float decay, float cutoff) {
  Scratch s(length, rate);
  Noise noise(n.seed);
  StateVariableFilter bright(Mode::HighPass, rate, cutoff, 0.9f);
  for (long i = 0; i < s.size(); ++i) {
    const float t = s.t(i);
    const float tail = std::min(1.0f, (length - t) / (length * 0.2f));
    s.samples[static_cast<std::size_t>(i)] =
        bright.Process(noise.Next()) * std::exp(-t / decay) * tail * Onset(t);
  }
  return s;
}

// Mix gains, kept apart from the recipes so that the balance can change without touching a voice's
// tone. The final value is reached only by a number outside the enum.
float Level(Instrument instrument) {
  switch (instrument) {
    case Instrument::Lead:
      return 0.30f;
    case Instrument::SawLead:
      return 0.24f;
    case Instrument::Bell:
      return 0.22f;
    case Instrument::Pluck:
      return 0.30f;
    case Instrument::Pad:
      return 0.10f;
    case Instrument::Bass:
      return 0.42f;
    case Instrument::Kick:
      return 0.85f;
    case Instrument::Snare:
      return 0.42f;
    case Instrument::ClosedHat:
      return 0.16f;
    case Instrument::OpenHat:
      return 0.13f;
    case Instrument::Crash:
      return 0.11f;
  }
  return 0.2f;
}

}  // namespace

std::vector<float> RenderInstrument(Instrument instrument, float gate, float frequency, std::uint32_t seed,
                                    float rate) {
  const NoteEvent note{gate, frequency, seed};
  Scratch s = [&] {
    switch (instrument) {
      case Instrument::Lead:
        return Lead(note, rate);
      case Instrument::SawLead:
        return SawLead(note, rate);
      case Instrument::Bell:
        return Bell(note, rate);
      case Instrument::Pluck:
        return Pluck(note, rate);
      case Instrument::Pad:
        return Pad(note, rate);
      case Instrument::Bass:
        return Bass(note, rate);
      case Instrument::Kick:
        return Kick(note, rate);
      case Instrument::Snare:
        return Snare(note, rate);
      case Instrument::ClosedHat:
        return Cymbal(note, rate, 0.09f, 0.02f, 7500.0f);
      case Instrument::OpenHat:
        return Cymbal(note, rate, 0.35f, 0.11f, 6500.0f);
      case Instrument::Crash:
        return Cymbal(note, rate, 1.6f, 0.55f, 4200.0f);
    }
    // An instrument outside the enum yields one silent sample instead of an empty vector.
    return Scratch(0.0f, rate);
  }();
  const float level = Level(instrument);
  for (float& v : s.samples) v *= level;
  // A member of a local is not moved implicitly on return, so without std::move the whole buffer
  // would be copied.
  return std::move(s.samples);
}

}  // namespace game
