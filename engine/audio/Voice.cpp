/*
 * Plays one clip by moving a fractional position through its frames, either silently from elapsed
 * time or while resampling it into a stereo float buffer. Advance and MixInto both hand their
 * movement to Step, which wraps a loop or marks a one-shot finished. Start resets this state for a
 * new sound, and Clear sets the id to 0, which makes the voice inactive.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Beyond these a clip either stops dead or turns into noise; the engine's pitch range.
constexpr float kMinPitch = 0.0f;
constexpr float kMaxPitch = 4.0f;

}  // namespace

void Voice::Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params,
                  double offset) {
  id_ = id;
  clip_ = std::move(clip);
  params_ = params;
  finished_ = clip_ == nullptr || clip_->frames() == 0;
  // A negative gain means none has been applied yet, so the first MixInto begins at its target
  // instead of gliding from the previous sound's volume.
  appliedGain_ = -1.0f;
  position_ = 0.0;
  Seek(offset);
}

void Voice::Clear() {
  id_ = 0;
  clip_.reset();
  finished_ = false;
  position_ = 0.0;
}

double Voice::positionSeconds() const {
  if (!clip_) return 0.0;
  return position_ / clip_->frequency();
}

void Voice::Seek(double seconds) {
  if (!clip_) return;
  const double frames = clip_->frames();
  // The last frame is the furthest a seek can reach, so seeking never ends a voice; finished_ is
  // left as it was, so seeking does not revive one either.
  position_ = std::clamp(seconds * clip_->frequency(), 0.0, std::max(0.0, frames - 1.0));
}

void Voice::Step(double frames) {
  position_ += frames;
  const double length = clip_->frames();
  if (position_ < length) return;
  if (params_.loop && length > 0.0) {
    // Keeping the remainder preserves the overshoot: position 105 in a 100-frame loop resumes at
    // 5, and a step of several clip lengths still lands inside.
    position_ = std::fmod(position_, length);
  } else {
    position_ = length;
    finished_ = true;
  }
}

void Voice::Advance(double seconds) {
  if (!active() || params_.paused) return;
  const float pitch = std::clamp(params_.pitch, kMinPitch, kMaxPitch);
  Step(seconds * clip_->frequency() * pitch);
}

float Voice::SampleAt(long frame, int channel) const {
  const long frames = clip_->frames();
  if (frame >= frames) {
    // Interpolating across the loop point reads the start again, so the seam is as smooth as the clip.
    if (!params_.loop) return 0.0f;
    frame %= frames;
  }
  const int channels = clip_->channels();
  return clip_->pcm()[static_cast<std::size_t>(frame * channels + std::min(channel, channels - 1))] *
         (1.0f / 32768.0f);
}

void Voice::MixInto(float* out, int frames, int outputRate, float gain) {
  if (!active() || params_.paused) {
    // Forgets the old gain, so a resumed voice starts at its current target.
    appliedGain_ = -1.0f;
    return;
  }
  const float pitch = std::clamp(params_.pitch, kMinPitch, kMaxPitch);
  // Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz output moves 0.5 * 2 =
  // 1 frame each time.
  const double step = static_cast<double>(clip_->frequency()) / outputRate * pitch;
  const float target = std::max(0.0f, params_.volume) * gain;
  const float from = appliedGain_ < 0.0f ? target : appliedGain_;
  const bool stereo = clip_->channels() > 1;
  for (int i = 0; i < frames && !finished_; ++i) {
    // Counting from i + 1 makes the last frame of the block land on the target, which is where the
    // next block's glide starts.
    const float g = from + (target - from) * (static_cast<float>(i + 1) / static_cast<float>(frames));
    const long index = static_cast<long>(position_);
    const float t = static_cast<float>(position_ - static_cast<double>(index));
    const float l0 = SampleAt(index, 0);
    const float l = l0 + (SampleAt(index + 1, 0) - l0) * t;
    float r = l;
    if (stereo) {
      const float r0 = SampleAt(index, 1);
      r = r0 + (SampleAt(index + 1, 1) - r0) * t;
    }
    out[2 * i] += l * g;
    out[2 * i + 1] += r * g;
    Step(step);
  }
  appliedGain_ = target;
}

}  // namespace engine
