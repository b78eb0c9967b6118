#include "tests/support/AudioMeasure.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <numbers>

namespace mowrace::test {

std::span<const float> StereoRecording::Window(double begin, double end) const {
  auto frameAt = [&](double t) {
    return static_cast<std::size_t>(std::clamp(t * rate, 0.0, static_cast<double>(frames())));
  };
  const std::size_t from = frameAt(begin);
  const std::size_t to = std::max(from, frameAt(end));
  return std::span<const float>(samples).subspan(from * 2, (to - from) * 2);
}

StereoRecording ReadRawStereo16(const std::filesystem::path& file, int rate) {
  StereoRecording recording;
  recording.rate = rate;
  std::ifstream in(file, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t count = bytes.size() / 4 * 2;
  recording.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
    const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
    const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    recording.samples[i] = static_cast<float>(value) / 32768.0f;
  }
  return recording;
}

double Dbfs(double amplitude) {
  return amplitude <= 1e-10 ? -200.0 : 20.0 * std::log10(amplitude);
}

double RmsDbfs(std::span<const float> interleaved) {
  if (interleaved.empty()) return Dbfs(0.0);
  double squares = 0.0;
  for (float s : interleaved) squares += static_cast<double>(s) * s;
  return Dbfs(std::sqrt(squares / static_cast<double>(interleaved.size())));
}

double PeakDbfs(std::span<const float> interleaved) {
  float peak = 0.0f;
  for (float s : interleaved) peak = std::max(peak, std::fabs(s));
  return Dbfs(peak);
}

std::size_t LongestFullScaleRun(std::span<const float> interleaved, int channels) {
  constexpr float kFullScale = 32767.0f / 32768.0f;
  std::size_t longest = 0;
  const auto stride = static_cast<std::size_t>(channels);
  for (std::size_t c = 0; c < stride; ++c) {
    std::size_t run = 0;
    for (std::size_t i = c; i < interleaved.size(); i += stride) {
      run = std::fabs(interleaved[i]) >= kFullScale ? run + 1 : 0;
      longest = std::max(longest, run);
    }
  }
  return longest;
}

std::vector<double> ShortWindowDbfs(std::span<const float> interleaved, int rate, double window,
                                    int channels) {
  const auto stride = static_cast<std::size_t>(channels);
  const auto length = std::max<std::size_t>(1, static_cast<std::size_t>(window * rate)) * stride;
  const std::size_t hop = std::max<std::size_t>(stride, length / 2 / stride * stride);
  std::vector<double> levels;
  for (std::size_t at = 0; at + length <= interleaved.size(); at += hop)
    levels.push_back(RmsDbfs(interleaved.subspan(at, length)));
  return levels;
}

double LoudestWindowDbfs(std::span<const float> interleaved, int rate, double window, int channels) {
  const std::vector<double> levels = ShortWindowDbfs(interleaved, rate, window, channels);
  return levels.empty() ? Dbfs(0.0) : *std::max_element(levels.begin(), levels.end());
}

double MedianWindowDbfs(std::span<const float> interleaved, int rate, double window, int channels) {
  std::vector<double> levels = ShortWindowDbfs(interleaved, rate, window, channels);
  if (levels.empty()) return Dbfs(0.0);
  const auto middle = levels.begin() + static_cast<std::ptrdiff_t>(levels.size() / 2);
  std::nth_element(levels.begin(), middle, levels.end());
  return *middle;
}

std::vector<float> Mono(std::span<const float> interleaved) {
  std::vector<float> mono(interleaved.size() / 2);
  for (std::size_t i = 0; i < mono.size(); ++i)
    mono[i] = 0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]);
  return mono;
}

namespace {

// The loudness envelope at about 1 kHz: rectified, smoothed twice well below the sound's own tones (so
// the ringing inside one stroke does not count as repetitions), mean removed.
std::vector<double> Envelope(std::span<const float> mono, int rate, double maxHz, int& envelopeRate) {
  const int step = std::max(1, rate / 1000);
  envelopeRate = rate / step;
  const double cutoff = std::max(2.5 * maxHz, 60.0);
  const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoff / rate);
  double first = 0.0, second = 0.0;
  std::vector<double> envelope;
  envelope.reserve(mono.size() / static_cast<std::size_t>(step) + 1);
  for (std::size_t i = 0; i < mono.size(); ++i) {
    first += a * (std::fabs(mono[i]) - first);
    second += a * (first - second);
    if (i % static_cast<std::size_t>(step) == 0) envelope.push_back(second);
  }
  double mean = 0.0;
  for (double v : envelope) mean += v;
  mean /= std::max<std::size_t>(1, envelope.size());
  for (double& v : envelope) v -= mean;
  return envelope;
}

double Correlation(const std::vector<double>& e, std::size_t lag) {
  double product = 0.0, head = 0.0, tail = 0.0;
  for (std::size_t i = 0; i + lag < e.size(); ++i) {
    product += e[i] * e[i + lag];
    head += e[i] * e[i];
    tail += e[i + lag] * e[i + lag];
  }
  return head > 0.0 && tail > 0.0 ? product / std::sqrt(head * tail) : 0.0;
}

}  // namespace

double RepetitionHz(std::span<const float> mono, int rate, double minHz, double maxHz) {
  int envelopeRate = 0;
  const std::vector<double> e = Envelope(mono, rate, maxHz, envelopeRate);
  const auto shortest = static_cast<std::size_t>(std::floor(envelopeRate / maxHz));
  const auto longest = static_cast<std::size_t>(std::ceil(envelopeRate / minHz));
  // At least three periods of the slowest rate must fit, or the correlation means little.
  if (shortest < 1 || longest * 3 > e.size()) return 0.0;
  std::vector<double> r(longest + 2, 0.0);
  for (std::size_t lag = shortest - 1; lag <= longest + 1; ++lag) r[lag] = Correlation(e, lag);
  double best = 0.0;
  for (std::size_t lag = shortest; lag <= longest; ++lag) best = std::max(best, r[lag]);
  if (best < 0.3) return 0.0;
  for (std::size_t lag = shortest; lag <= longest; ++lag) {
    if (r[lag] < 0.9 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
    // The peak between samples of the envelope, from the parabola through its neighbours.
    const double curve = r[lag - 1] - 2.0 * r[lag] + r[lag + 1];
    const double shift = curve < 0.0 ? 0.5 * (r[lag - 1] - r[lag + 1]) / curve : 0.0;
    return envelopeRate / (static_cast<double>(lag) + shift);
  }
  return 0.0;
}

double ZeroCrossingsPerSecond(std::span<const float> mono, int rate) {
  if (mono.size() < 2) return 0.0;
  int count = 0;
  for (std::size_t i = 1; i < mono.size(); ++i) count += (mono[i - 1] < 0.0f && mono[i] >= 0.0f) ? 1 : 0;
  return count * static_cast<double>(rate) / static_cast<double>(mono.size());
}

}  // namespace mowrace::test
