// The measures the scene sound test takes of the device's output, checked on signals whose answers are
// known: sines of given levels, a clipped wave, a click over a bed, pulse trains of given rates, and the
// game's own engine loop played at the speeds the race gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <random>
#include <vector>

#include "engine/audio/synth/SampleBuffer.h"
#include "game/core/sound/GameSoundEffects.h"
#include "game/core/sound/SE.h"
#include "tests/support/AudioMeasure.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace mowrace::test;
constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Interleaved stereo, the same wave on both sides.
std::vector<float> Stereo(const std::vector<float>& mono) {
  std::vector<float> out(mono.size() * 2);
  for (std::size_t i = 0; i < mono.size(); ++i) out[2 * i] = out[2 * i + 1] = mono[i];
  return out;
}

std::vector<float> Sine(double hz, double amplitude, double seconds) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = static_cast<float>(amplitude * std::sin(kTwoPi * hz * static_cast<double>(i) / kRate));
  return out;
}

// What a 16-bit device makes of a wave that goes past full scale: it is flattened at the limits.
std::vector<float> ClampedTo16Bit(std::vector<float> wave) {
  for (float& s : wave) s = std::clamp(std::round(s * 32768.0f), -32768.0f, 32767.0f) / 32768.0f;
  return wave;
}

// A stroke train like the mower's: every period a pop ringing at `ringHz`, a little jitter in time and
// strength, with noise under it.
std::vector<float> Strokes(double rateHz, double ringHz, double seconds, double noise) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate), 0.0f);
  const double period = kRate / rateHz;
  for (double at = 0.0; at < static_cast<double>(out.size()); at += period) {
    const auto start = static_cast<std::size_t>(std::max(0.0, at + 0.02 * period * unit(random)));
    const double strength = 0.8 + 0.2 * unit(random);
    for (std::size_t i = 0; start + i < out.size() && i < static_cast<std::size_t>(period); ++i) {
      const double t = static_cast<double>(i) / kRate;
      out[start + i] +=
          static_cast<float>(0.5 * strength * std::sin(kTwoPi * ringHz * t) * std::exp(-t / 0.006));
    }
  }
  for (float& s : out) s += static_cast<float>(noise * unit(random));
  return out;
}

TEST(AudioMeasure, LevelsOfSinesInDbfs) {
  const struct {
    double amplitude, rms, peak;
  } cases[] = {{1.0, -3.01, 0.0}, {0.5, -9.03, -6.02}, {0.1, -23.01, -20.0}, {0.01, -43.01, -40.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amplitude);
    const std::vector<float> wave = Stereo(Sine(441.0, c.amplitude, 0.5));
    EXPECT_NEAR(RmsDbfs(wave), c.rms, 0.05);
    EXPECT_NEAR(PeakDbfs(wave), c.peak, 0.05);
  }
  EXPECT_LE(RmsDbfs(std::vector<float>(1000, 0.0f)), -199.0);
  EXPECT_LE(RmsDbfs({}), -199.0);
}

TEST(AudioMeasure, ClippingShowsAsRunsAtFullScale) {
  // A clean wave touching full scale at most for a frame; the same wave driven 3 dB too hot flattens
  // into runs of many frames at each crest.
  EXPECT_EQ(LongestFullScaleRun(Stereo(ClampedTo16Bit(Sine(440.0, 0.9, 0.2)))), 0u);
  EXPECT_LE(LongestFullScaleRun(Stereo(ClampedTo16Bit(Sine(440.0, 1.0, 0.2)))), 1u);
  EXPECT_GT(LongestFullScaleRun(Stereo(ClampedTo16Bit(Sine(440.0, 1.41, 0.2)))), 10u);
  // One channel clipping is clipping.
  std::vector<float> oneSide = Stereo(Sine(440.0, 0.5, 0.2));
  const std::vector<float> hot = ClampedTo16Bit(Sine(440.0, 2.0, 0.2));
  for (std::size_t i = 0; i < hot.size(); ++i) oneSide[2 * i + 1] = hot[i];
  EXPECT_GT(LongestFullScaleRun(oneSide), 10u);
}

TEST(AudioMeasure, AClickOverABedRisesByItsLevelDifference) {
  // A bed at −30 dBFS RMS and a 40 ms tone burst 20 dB louder in the middle.
  std::vector<float> bed = Sine(220.0, std::sqrt(2.0) * std::pow(10.0, -30.0 / 20.0), 1.0);
  const std::vector<float> burst = Sine(1000.0, std::sqrt(2.0) * std::pow(10.0, -10.0 / 20.0), 0.04);
  for (std::size_t i = 0; i < burst.size(); ++i) bed[kRate / 2 + i] += burst[i];
  const std::vector<float> mix = Stereo(bed);
  EXPECT_NEAR(MedianWindowDbfs(mix, kRate, 0.05), -30.0, 0.3);
  // A 50 ms window holding the whole 40 ms burst: −10 dB over 4/5 of it, and the bed.
  EXPECT_NEAR(LoudestWindowDbfs(mix, kRate, 0.05), -10.0 + 10.0 * std::log10(0.8), 1.0);
  // 0.1 s windows stepping by 0.05 s over 1 s.
  EXPECT_EQ(ShortWindowDbfs(mix, kRate, 0.1).size(), 19u);
}

TEST(AudioMeasure, RepetitionRateOfStrokeTrains) {
  const struct {
    double rateHz, ringHz, noise;
  } cases[] = {
      {22.5, 160.0, 0.0}, {39.0, 160.0, 0.0}, {49.5, 220.0, 0.02}, {15.0, 120.0, 0.05}, {70.0, 300.0, 0.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rateHz);
    EXPECT_NEAR(RepetitionHz(Strokes(c.rateHz, c.ringHz, 1.0, c.noise), kRate, 12.0, 90.0), c.rateHz,
                0.03 * c.rateHz);
  }
  // Noise repeats at no rate; a stretch too short for three slow periods gives no answer.
  std::mt19937 random(3);
  std::uniform_real_distribution<float> unit(-0.5f, 0.5f);
  std::vector<float> noise(kRate);
  for (float& s : noise) s = unit(random);
  EXPECT_EQ(RepetitionHz(noise, kRate, 12.0, 90.0), 0.0);
  EXPECT_EQ(RepetitionHz(Strokes(30.0, 160.0, 0.2, 0.0), kRate, 12.0, 90.0), 0.0);
}

TEST(AudioMeasure, TheEngineLoopRepeatsAtItsFiringRateTimesItsPitch) {
  // The clip resampled the way a voice plays it at a pitch (linear interpolation, looping).
  const engine::synth::SampleBuffer clip = game::GameSoundEffects::Render(game::SE::Engine);
  for (double pitch : {0.75, 1.0, 1.3, 1.65}) {
    SCOPED_TRACE(pitch);
    std::vector<float> played(kRate);
    double position = 0.0;
    for (float& s : played) {
      const auto index = static_cast<long>(position);
      const auto t = static_cast<float>(position - static_cast<double>(index));
      const float a = clip.at(index % clip.frames(), 0);
      const float b = clip.at((index + 1) % clip.frames(), 0);
      s = a + (b - a) * t;
      position = std::fmod(position + pitch, static_cast<double>(clip.frames()));
    }
    const double expected = game::GameSoundEffects::kEngineFiringRate * pitch;
    EXPECT_NEAR(RepetitionHz(played, kRate, 12.0, 90.0), expected, 0.05 * expected);
  }
}

TEST(AudioMeasure, ZeroCrossingsCountTheFrequency) {
  for (double hz : {50.0, 441.0, 2000.0})
    EXPECT_NEAR(ZeroCrossingsPerSecond(Sine(hz, 0.3, 1.0), kRate), hz, 1.5);
}

TEST(AudioMeasure, RawFileOfTheDiskDriverReadsBackAsSamples) {
  const auto dir = MakeTempDir("audio-measure");
  const auto file = dir / "out.raw";
  const std::int16_t frames[][2] = {{0, 0}, {16384, -16384}, {32767, -32768}, {-1, 1}};
  {
    std::ofstream out(file, std::ios::binary);
    for (const auto& f : frames)
      for (std::int16_t v : f) {
        const auto u = static_cast<std::uint16_t>(v);
        out.put(static_cast<char>(u & 0xff)).put(static_cast<char>(u >> 8));
      }
    out.put('x');  // a torn last frame, as a file read while being written may end
  }
  const StereoRecording r = ReadRawStereo16(file, kRate);
  ASSERT_EQ(r.frames(), 4u);
  EXPECT_FLOAT_EQ(r.samples[2], 0.5f);
  EXPECT_FLOAT_EQ(r.samples[3], -0.5f);
  EXPECT_FLOAT_EQ(r.samples[5], -1.0f);
  EXPECT_EQ(LongestFullScaleRun(r.samples), 1u);
  EXPECT_EQ(r.Window(1.0 / kRate, 3.0 / kRate).size(), 4u);
  EXPECT_EQ(r.Window(-1.0, 100.0).size(), 8u);
  EXPECT_TRUE(r.Window(5.0, 1.0).empty());
  EXPECT_DOUBLE_EQ(r.SecondsAtByte(4 * 441), 0.01);
  std::filesystem::remove_all(dir);
}

}  // namespace
