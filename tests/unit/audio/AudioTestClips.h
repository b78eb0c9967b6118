#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace mowrace::test {

// A quiet tone of `seconds` at a low sample rate: enough for timing tests, cheap under sanitizers.
inline engine::AudioClipPtr ToneClip(std::string name, float seconds, int rate = 8000) {
  std::vector<std::int16_t> samples(
      static_cast<std::size_t>(std::lround(seconds * static_cast<float>(rate))));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<std::int16_t>(8000.0 * std::sin(static_cast<double>(i) * 0.3));
  return std::make_shared<engine::AudioClip>(std::move(name), rate, 1, std::move(samples));
}

}  // namespace mowrace::test
