#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "PcmChecks.h"
#include "engine/audio/synth/Envelope.h"
#include "engine/audio/synth/Oscillator.h"
#include "engine/audio/synth/SampleBuffer.h"
#include "engine/audio/synth/StateVariableFilter.h"

namespace {

using engine::synth::Envelope;
using engine::synth::Oscillator;
using engine::synth::SampleBuffer;
using engine::synth::StateVariableFilter;
using engine::synth::Waveform;
using mowrace::test::Measure;
using mowrace::test::RisingZeroCrossings;

constexpr float kRate = 44100.0f;

std::vector<float> Generate(Oscillator osc, int samples) {
  std::vector<float> out(static_cast<std::size_t>(samples));
  for (float& v : out) v = osc.Next();
  return out;
}

struct WaveCase {
  const char* name;
  Waveform waveform;
  float frequency;
};

class OscillatorTest : public ::testing::TestWithParam<WaveCase> {};

// Every waveform runs at the asked frequency, spans the full range without overshooting it badly (the
// band-limiting corrections ripple a little) and sits on zero.
TEST_P(OscillatorTest, PitchLevelAndCentre) {
  const WaveCase& c = GetParam();
  const std::vector<float> one =
      Generate(Oscillator(c.waveform, kRate, c.frequency), static_cast<int>(kRate));
  const auto stats = Measure(one);
  EXPECT_NEAR(RisingZeroCrossings(one), c.frequency, 2.0);
  EXPECT_GT(stats.peak, 0.9f);
  EXPECT_LT(stats.peak, 1.15f);
  EXPECT_LT(stats.worstDc, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Waveforms, OscillatorTest,
                         ::testing::Values(WaveCase{"Sine", Waveform::Sine, 441.0f},
                                           WaveCase{"Triangle", Waveform::Triangle, 220.0f},
                                           WaveCase{"Saw", Waveform::Saw, 1000.0f},
                                           WaveCase{"Square", Waveform::Square, 330.0f},
                                           WaveCase{"Pulse", Waveform::Pulse, 147.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EnvelopeTest, RisesHoldsAndFallsToExactlyZero) {
  const Envelope env{0.01f, 0.1f, 0.5f, 0.2f};
  const float gate = 0.5f;
  EXPECT_EQ(env.At(0.0f, gate), 0.0f);
  EXPECT_NEAR(env.At(0.01f, gate), 1.0f, 1e-3f);
  EXPECT_NEAR(env.At(0.3f, gate), 0.5f, 1e-5f);
  EXPECT_EQ(env.At(env.Length(gate), gate), 0.0f);
  EXPECT_EQ(env.At(env.Length(gate) + 1.0f, gate), 0.0f);
  // The release never jumps: from the held level it only falls.
  float previous = env.At(gate, gate);
  for (float t = gate; t <= env.Length(gate); t += 0.001f) {
    const float v = env.At(t, gate);
    EXPECT_LE(v, previous + 1e-6f) << "at " << t;
    EXPECT_GE(v, 0.0f);
    previous = v;
  }
}

TEST(EnvelopeTest, ReleaseStartsFromWhereAShortNoteGotTo) {
  // A note let go during its attack must not leap to full level before fading.
  const Envelope env{0.1f, 0.1f, 0.8f, 0.1f};
  EXPECT_LE(env.At(0.05f + 1e-4f, 0.05f), env.At(0.05f, 0.05f) + 1e-6f);
  EXPECT_NEAR(env.At(0.05f, 0.05f), 0.5f, 1e-3f);
}

struct FilterCase {
  const char* name;
  StateVariableFilter::Mode mode;
  float cutoff;
  float passes;  // a frequency the filter keeps
  float blocks;  // one it removes
  float q = 0.707f;
};

class FilterTest : public ::testing::TestWithParam<FilterCase> {};

float RmsThrough(StateVariableFilter filter, float frequency) {
  double sum = 0.0;
  const int n = static_cast<int>(kRate / 2);
  for (int i = 0; i < n; ++i) {
    const float out = filter.Process(
        std::sin(2.0f * std::numbers::pi_v<float> * frequency * static_cast<float>(i) / kRate));
    if (i > n / 2) sum += static_cast<double>(out) * out;
  }
  return static_cast<float>(std::sqrt(sum / (n / 2)));
}

TEST_P(FilterTest, KeepsItsBandAndRemovesTheOther) {
  const FilterCase& c = GetParam();
  const float kept = RmsThrough(StateVariableFilter(c.mode, kRate, c.cutoff, c.q), c.passes);
  const float removed = RmsThrough(StateVariableFilter(c.mode, kRate, c.cutoff, c.q), c.blocks);
  EXPECT_GT(kept, 0.5f);  // a full-scale sine has an RMS of 0.707
  EXPECT_LT(removed, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FilterTest,
    ::testing::Values(FilterCase{"LowPass", StateVariableFilter::Mode::LowPass, 500.0f, 100.0f, 10000.0f},
                      FilterCase{"HighPass", StateVariableFilter::Mode::HighPass, 2000.0f, 10000.0f, 100.0f},
                      FilterCase{"BandPass", StateVariableFilter::Mode::BandPass, 1000.0f, 1000.0f, 20000.0f,
                                 1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SampleBufferTest, CircularBufferWrapsWhatRingsPastTheEnd) {
  SampleBuffer loop(100, 1, 10, true);
  SampleBuffer once(100, 1, 10, false);
  const std::vector<float> ramp = {1, 2, 3, 4};
  loop.MixMono(ramp, 8, 1.0f);
  once.MixMono(ramp, 8, 1.0f);
  EXPECT_EQ(loop.at(8, 0), 1.0f);
  EXPECT_EQ(loop.at(9, 0), 2.0f);
  EXPECT_EQ(loop.at(0, 0), 3.0f);
  EXPECT_EQ(loop.at(1, 0), 4.0f);
  EXPECT_EQ(once.at(9, 0), 2.0f);
  EXPECT_EQ(once.at(0, 0), 0.0f);
  // Longer than the loop itself: it goes round more than once.
  SampleBuffer small(100, 1, 3, true);
  small.MixMono(ramp, 0, 1.0f);
  EXPECT_EQ(small.at(0, 0), 1.0f + 4.0f);
}

TEST(SampleBufferTest, EchoOfALoopComesBackAroundItsStart) {
  SampleBuffer loop(100, 1, 100, true);
  loop.at(90, 0) = 1.0f;
  loop.Echo(0.2f, 0.5f, 0.5f, 2);  // repeats 20 and 40 frames later
  EXPECT_FLOAT_EQ(loop.at(10, 0), 0.5f);
  EXPECT_FLOAT_EQ(loop.at(30, 0), 0.25f);
  EXPECT_FLOAT_EQ(loop.at(90, 0), 1.0f);
}

TEST(SampleBufferTest, PanningKeepsThePowerAndPlacesTheSound) {
  SampleBuffer stereo(100, 2, 3);
  const std::vector<float> one = {1.0f};
  stereo.MixMono(one, 0, 1.0f, -1.0f);
  stereo.MixMono(one, 1, 1.0f, 0.0f);
  stereo.MixMono(one, 2, 1.0f, 1.0f);
  EXPECT_NEAR(stereo.at(0, 0), 1.0f, 1e-6f);
  EXPECT_NEAR(stereo.at(0, 1), 0.0f, 1e-6f);
  EXPECT_NEAR(stereo.at(1, 0) * stereo.at(1, 0) + stereo.at(1, 1) * stereo.at(1, 1), 1.0f, 1e-5f);
  EXPECT_NEAR(stereo.at(2, 1), 1.0f, 1e-6f);
}

TEST(SampleBufferTest, LoopLosesItsDcWithoutGainingASeam) {
  SampleBuffer loop(1000, 1, 1000, true);
  for (long i = 0; i < loop.frames(); ++i)
    loop.at(i, 0) =
        0.3f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 5.0f * static_cast<float>(i) / 1000.0f);
  const auto before = Measure(loop);
  loop.RemoveDc();
  const auto after = Measure(loop);
  EXPECT_LT(after.worstDc, 1e-5f);
  EXPECT_NEAR(after.seamStep, before.seamStep, 1e-5f);
}

TEST(SampleBufferTest, PcmConversionClampsInsteadOfWrapping) {
  SampleBuffer b(100, 1, 3);
  b.at(0, 0) = 1.7f;
  b.at(1, 0) = -3.0f;
  b.at(2, 0) = 0.5f;
  const auto pcm = b.ToPcm16();
  EXPECT_EQ(pcm[0], 32767);
  EXPECT_EQ(pcm[1], -32767);
  EXPECT_EQ(pcm[2], 16384);
}

}  // namespace
