/*
 * Reduces samples to the figures the sound tests compare with limits. The buffer overload
 * interleaves its channels and hands them to the span overload, which makes one pass per channel
 * and then ranks the collected steps.
 */
#include "PcmChecks.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace mowrace::test {

PcmStats Measure(std::span<const float> samples, int channels) {
  PcmStats stats;
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  // With fewer than two frames there is no step to rank, so all figures stay zero.
  if (frames < 2) return stats;
  auto at = [&](std::size_t frame, int c) {
    return samples[frame * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
  };
  double squares = 0.0;
  std::vector<float> steps;
  steps.reserve(frames);
  for (int c = 0; c < channels; ++c) {
    double sum = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
      const float v = at(i, c);
      sum += v;
      squares += static_cast<double>(v) * v;
      stats.peak = std::max(stats.peak, std::fabs(v));
      if (i > 0) steps.push_back(std::fabs(v - at(i - 1, c)));
    }
    // The mean is taken per channel, because offsets of +0.1 and −0.1 would cancel in a joint one.
    stats.worstDc = std::max(stats.worstDc, static_cast<float>(std::fabs(sum / static_cast<double>(frames))));
    stats.firstAbs = std::max(stats.firstAbs, std::fabs(at(0, c)));
    stats.lastAbs = std::max(stats.lastAbs, std::fabs(at(frames - 1, c)));
    stats.seamStep = std::max(stats.seamStep, std::fabs(at(0, c) - at(frames - 1, c)));
  }
  stats.rms = static_cast<float>(std::sqrt(squares / static_cast<double>(samples.size())));
  // For 2000 steps the index is 1998, leaving one larger step above it. The index stays below the
  // size, so p can be dereferenced.
  const auto p = steps.begin() + static_cast<std::ptrdiff_t>(steps.size() * 999 / 1000);
  // Puts just this rank in place, which is cheaper than a full sort.
  std::nth_element(steps.begin(), p, steps.end());
  stats.typicalStep = *p;
  return stats;
}

PcmStats Measure(const engine::synth::SampleBuffer& buffer) {
  std::vector<float> samples(static_cast<std::size_t>(buffer.frames() * buffer.channels()));
  for (long i = 0; i < buffer.frames(); ++i)
    for (int c = 0; c < buffer.channels(); ++c)
      samples[static_cast<std::size_t>(i * buffer.channels() + c)] = buffer.at(i, c);
  return Measure(samples, buffer.channels());
}

int RisingZeroCrossings(std::span<const float> mono) {
  int count = 0;
  // Zero counts as the upper side, so −0.1, 0, 0.1 is one crossing and not two.
  for (std::size_t i = 1; i < mono.size(); ++i) count += (mono[i - 1] < 0.0f && mono[i] >= 0.0f) ? 1 : 0;
  return count;
}

}  // namespace mowrace::test
