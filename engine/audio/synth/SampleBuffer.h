#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine::synth {

// Float samples being composed into a sound. A circular buffer is a loop: whatever rings past its end
// (a note's release, an echo) carries on from its start, which is what makes a generated loop seamless.
class SampleBuffer {
 public:
  SampleBuffer(int sampleRate, int channels, long frames, bool circular = false);

  int sampleRate() const { return sampleRate_; }
  int channels() const { return channels_; }
  long frames() const { return frames_; }
  bool circular() const { return circular_; }
  float& at(long frame, int channel) { return data_[static_cast<std::size_t>(frame * channels_ + channel)]; }
  float at(long frame, int channel) const {
    return data_[static_cast<std::size_t>(frame * channels_ + channel)];
  }

  // Adds a value at `frame` (equal-power panned, −1 left … 1 right, when stereo). Past the end it wraps
  // in a circular buffer and is dropped otherwise.
  void Add(long frame, float value, float pan = 0.0f);
  // Adds a mono signal from `frame` on, scaled and panned once for the whole run.
  void MixMono(std::span<const float> samples, long frame, float gain, float pan = 0.0f);
  // Adds `other` starting at `frame`, with the same wrapping rule; both must have the same channel count.
  void Mix(const SampleBuffer& other, long frame, float gain = 1.0f);

  // Repeats of the whole sound `delay` seconds apart, each `feedback` times the last; alternate repeats
  // lean left and right in a stereo buffer.
  void Echo(float delay, float feedback, float mix, int repeats);
  // Adds only the repeats Echo would add for `dry` (same channel count), reading `dry` in place: a bus
  // mixed in and echoed this way needs no copy of itself.
  void MixEcho(const SampleBuffer& dry, float delay, float feedback, float mix, int repeats);
  // Removes any DC: a loop subtracts its exact mean (seamless), a one-shot is high-passed at 20 Hz.
  void RemoveDc();
  // Fades the last `seconds` to exactly zero (for one-shots, so the end never clicks).
  void FadeOut(float seconds);
  float Peak() const;
  // Scales the sound so its peak sits at `peak` (of full scale).
  void Normalize(float peak);

  // 16-bit samples, rounded and clamped.
  std::vector<std::int16_t> ToPcm16() const;
  AudioClipPtr ToClip(std::string name) const;

 private:
  long Wrap(long frame) const;
  template <typename F>
  void ForEachRun(long frame, long count, F&& run) const;

  int sampleRate_;
  int channels_;
  long frames_;
  bool circular_;
  std::vector<float> data_;
};

}  // namespace engine::synth
