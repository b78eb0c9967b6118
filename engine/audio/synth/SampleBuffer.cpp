/*
 * Composes sound in an interleaved float buffer: signals are added in, effects and level changes
 * run over the result, and ToPcm16 or ToClip converts it at the end. Samples may exceed full scale
 * while mixing, since clamping happens in the conversion. Wrap places single frames and ForEachRun
 * places whole stretches; both apply the same circular or one-shot rule, so the mixing methods
 * agree on what happens at the edges.
 */
#include "engine/audio/synth/SampleBuffer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/synth/OnePoleFilter.h"

namespace engine::synth {

// The buffer holds at least one frame, so the modulo in Wrap and the mean in RemoveDc never divide
// by zero.
SampleBuffer::SampleBuffer(int sampleRate, int channels, long frames, bool circular)
    : sampleRate_(sampleRate),
      channels_(channels),
      frames_(std::max(frames, 1L)),
      circular_(circular),
      data_(static_cast<std::size_t>(frames_ * channels), 0.0f) {}

// Returns -1 for a frame outside a one-shot, which callers must skip. The remainder keeps the sign
// of a negative frame, hence the correction: in a circular buffer of 100 frames, -130 gives -30
// and then 70.
long SampleBuffer::Wrap(long frame) const {
  if (frame >= 0 && frame < frames_) return frame;
  if (!circular_) return -1;
  frame %= frames_;
  return frame < 0 ? frame + frames_ : frame;
}

// Calls run(buffer frame, source frame, length) for each piece. In a circular buffer of 100
// frames, 25 frames from 90 on become run(90, 0, 10) and run(0, 10, 15).
template <typename F>
void SampleBuffer::ForEachRun(long frame, long count, F&& run) const {
  // Splits "count frames from `frame` on" into contiguous pieces inside the buffer, wrapping a circular
  // buffer (as often as needed) and clipping a one-shot, so the inner loops never test each frame.
  long from = 0;
  if (!circular_) {
    // A start before the buffer skips the source frames that fall outside: 20 frames from -5
    // become run(0, 5, 15).
    if (frame < 0) {
      from = -frame;
      frame = 0;
    }
    const long n = std::min(count - from, frames_ - frame);
    if (n > 0) run(frame, from, n);
    return;
  }
  long to = Wrap(frame);
  while (from < count) {
    const long n = std::min(count - from, frames_ - to);
    run(to, from, n);
    from += n;
    to = 0;
  }
}

void SampleBuffer::Add(long frame, float value, float pan) {
  const long f = Wrap(frame);
  if (f < 0) return;
  if (channels_ == 1) {
    at(f, 0) += value;
    return;
  }
  // Maps pan to an angle from 0 to a quarter turn. The squares of cosine and sine add up to one,
  // so power stays constant; the centre gives about 0.707 on each side.
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  at(f, 0) += value * std::cos(angle);
  at(f, 1) += value * std::sin(angle);
}

void SampleBuffer::MixMono(std::span<const float> samples, long frame, float gain, float pan) {
  const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
  const float left = channels_ == 1 ? gain : gain * std::cos(angle);
  const float right = gain * std::sin(angle);
  ForEachRun(frame, static_cast<long>(samples.size()), [&](long to, long from, long count) {
    float* out = &at(to, 0);
    const float* in = samples.data() + from;
    if (channels_ == 1) {
      for (long i = 0; i < count; ++i) out[i] += in[i] * left;
    } else {
      for (long i = 0; i < count; ++i) {
        out[2 * i] += in[i] * left;
        out[2 * i + 1] += in[i] * right;
      }
    }
  });
}

void SampleBuffer::Mix(const SampleBuffer& other, long frame, float gain) {
  const int channels = std::min(channels_, other.channels_);
  for (long i = 0; i < other.frames_; ++i) {
    const long f = Wrap(frame + i);
    if (f < 0) continue;
    for (int c = 0; c < channels; ++c) at(f, c) += other.at(i, c) * gain;
  }
}

void SampleBuffer::Echo(float delay, float feedback, float mix, int repeats) {
  // The copy is needed because the repeats are written into this same buffer; reading from it
  // would echo earlier repeats again.
  const SampleBuffer dry = *this;
  MixEcho(dry, delay, feedback, mix, repeats);
}

// Does nothing when the channel or frame counts differ, because the runs index both buffers with
// the same layout and length.
void SampleBuffer::MixEcho(const SampleBuffer& dry, float delay, float feedback, float mix, int repeats) {
  if (dry.channels_ != channels_ || dry.frames_ != frames_) return;
  const long step = std::lround(delay * static_cast<float>(sampleRate_));
  float level = mix;
  for (int r = 1; r <= repeats; ++r, level *= feedback) {
    // Ping-pong: odd repeats go mostly left, even ones mostly right.
    const float left = level * (channels_ == 2 && r % 2 == 0 ? 0.35f : 1.0f);
    // With mix and feedback both 0.5, the first stereo repeat is 0.5 left and 0.175 right, the
    // second 0.0875 left and 0.25 right.
    const float right = level * (r % 2 == 1 ? 0.35f : 1.0f);
    ForEachRun(step * r, frames_, [&](long to, long from, long count) {
      float* out = &at(to, 0);
      const float* in = dry.data_.data() + from * channels_;
      if (channels_ == 1) {
        for (long i = 0; i < count; ++i) out[i] += in[i] * left;
      } else {
        for (long i = 0; i < 2 * count; i += 2) {
          out[i] += in[i] * left;
          out[i + 1] += in[i + 1] * right;
        }
      }
    });
  }
}

void SampleBuffer::RemoveDc() {
  for (int c = 0; c < channels_; ++c) {
    if (circular_) {
      double sum = 0.0;
      for (long i = 0; i < frames_; ++i) sum += at(i, c);
      const auto mean = static_cast<float>(sum / static_cast<double>(frames_));
      for (long i = 0; i < frames_; ++i) at(i, c) -= mean;
    } else {
      // The filter carries state from sample to sample, so each channel gets its own.
      OnePoleFilter highPass(true, static_cast<float>(sampleRate_), 20.0f);
      for (long i = 0; i < frames_; ++i) at(i, c) = highPass.Process(at(i, c));
    }
  }
}

void SampleBuffer::FadeOut(float seconds) {
  // The fade is capped at the buffer's length. The loop below counts back from the end: over four
  // frames the gains are 0, 0.25, 0.5 and 0.75, starting with the last frame.
  const long length = std::min(frames_, std::lround(seconds * static_cast<float>(sampleRate_)));
  for (long i = 0; i < length; ++i) {
    const float gain = static_cast<float>(i) / static_cast<float>(length);
    for (int c = 0; c < channels_; ++c) at(frames_ - 1 - i, c) *= gain;
  }
}

float SampleBuffer::Peak() const {
  float peak = 0.0f;
  for (float v : data_) peak = std::max(peak, std::fabs(v));
  return peak;
}

void SampleBuffer::Normalize(float peak) {
  const float current = Peak();
  // A silent buffer has no peak to scale from and stays unchanged, which also avoids a division by
  // zero.
  if (current <= 0.0f) return;
  const float gain = peak / current;
  for (float& v : data_) v *= gain;
}

// Scaling by 32767 maps both extremes inside the 16-bit range: 1 becomes 32767 and -1 becomes
// -32767.
std::vector<std::int16_t> SampleBuffer::ToPcm16() const {
  std::vector<std::int16_t> out(data_.size());
  for (std::size_t i = 0; i < data_.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(std::clamp(data_[i], -1.0f, 1.0f) * 32767.0f));
  return out;
}

AudioClipPtr SampleBuffer::ToClip(std::string name) const {
  return std::make_shared<AudioClip>(std::move(name), sampleRate_, channels_, ToPcm16());
}

}  // namespace engine::synth
