#pragma once

#include <span>

#include "engine/audio/synth/SampleBuffer.h"

namespace mowrace::test {

// Level and shape measures of a rendered sound, all in fractions of full scale, over every channel.
struct PcmStats {
  float peak = 0.0f;
  float rms = 0.0f;
  float worstDc = 0.0f;      // largest |mean| of any channel
  float firstAbs = 0.0f;     // largest |sample| in the first frame
  float lastAbs = 0.0f;      // largest |sample| in the last frame
  float seamStep = 0.0f;     // largest jump from the last frame back to the first, as a loop plays it
  float typicalStep = 0.0f;  // the 99.9th percentile of frame-to-frame jumps inside the sound
};

PcmStats Measure(const engine::synth::SampleBuffer& buffer);
PcmStats Measure(std::span<const float> mono, int channels = 1);

// Times the signal crosses zero upwards (a frequency counter).
int RisingZeroCrossings(std::span<const float> mono);

}  // namespace mowrace::test
