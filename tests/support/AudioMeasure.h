#pragma once

#include <cstddef>
#include <filesystem>
#include <span>
#include <vector>

namespace mowrace::test {

// Measures of what a player hears, taken from the samples the sound device was given: loudness, clipping,
// how far a short sound rises over a bed, and the pitch of a repeating sound. Levels are in dB relative to
// full scale (0 dBFS is the loudest a sample can be; a full-scale sine is −3 dBFS RMS).

// Interleaved stereo samples in −1…1 at `rate` frames a second.
struct StereoRecording {
  int rate = 44100;
  std::vector<float> samples;  // left, right, left, right, …

  std::size_t frames() const { return samples.size() / 2; }
  double seconds() const { return static_cast<double>(frames()) / rate; }
  // The interleaved samples of frames [begin, end) seconds, clamped to the recording.
  std::span<const float> Window(double begin, double end) const;
  // The frame a byte offset of the raw 16-bit file falls on, in seconds.
  double SecondsAtByte(std::size_t byte) const { return static_cast<double>(byte / 4) / rate; }
};

// A raw file of signed 16-bit little-endian stereo frames (what SDL's disk audio driver writes).
StereoRecording ReadRawStereo16(const std::filesystem::path& file, int rate);

// 20·log10(amplitude), floored at −200 dB for silence.
double Dbfs(double amplitude);

// RMS of the samples (every channel together), in dBFS.
double RmsDbfs(std::span<const float> interleaved);
// Largest |sample|, in dBFS.
double PeakDbfs(std::span<const float> interleaved);
// The longest run of consecutive frames in which one channel sits at full scale (|s| ≥ 32767/32768):
// clipping flattens a wave into such runs; a clean signal touches full scale for a frame at most.
std::size_t LongestFullScaleRun(std::span<const float> interleaved, int channels = 2);

// RMS in dBFS of each `window`-second slice (stepping by half a window), in order.
std::vector<double> ShortWindowDbfs(std::span<const float> interleaved, int rate, double window,
                                    int channels = 2);
// The loudest short window and the median short window of a stretch, in dBFS.
double LoudestWindowDbfs(std::span<const float> interleaved, int rate, double window, int channels = 2);
double MedianWindowDbfs(std::span<const float> interleaved, int rate, double window, int channels = 2);

// The two channels averaged into one.
std::vector<float> Mono(std::span<const float> interleaved);

// The repetition rate of a pulsing sound (an engine's firing strokes) in Hz, searched within
// [minHz, maxHz]: the autocorrelation of the signal's loudness envelope, at the shortest lag that comes
// within 10 % of the best one (so a period is not mistaken for two of them). 0 when nothing repeats.
double RepetitionHz(std::span<const float> mono, int rate, double minHz, double maxHz);
// Upward zero crossings a second: a rough brightness or pitch measure of a whole stretch.
double ZeroCrossingsPerSecond(std::span<const float> mono, int rate);

}  // namespace mowrace::test
