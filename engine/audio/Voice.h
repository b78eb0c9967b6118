#pragma once

#include <memory>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The play head of one channel: the clip, where in it we are (in clip frames, fractional because pitch
// resamples) and how it is heard. Both backends move it — the silent one by the clock, the mixer by
// rendering — so position, loop and end behave identically.
class Voice {
 public:
  void Start(VoiceId id, std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double offset);
  void Clear();

  VoiceId id() const { return id_; }
  // Has a clip and has neither been stopped nor run off the end of a one-shot.
  bool active() const { return id_ != 0 && !finished_; }
  bool finished() const { return finished_; }
  const VoiceParams& params() const { return params_; }
  void setParams(const VoiceParams& params) { params_ = params; }

  double positionSeconds() const;
  void Seek(double seconds);

  // Moves the play head on by `seconds` of output time without producing sound.
  void Advance(double seconds);
  // Adds `frames` of interleaved stereo output at `outputRate` to `out`, scaled by `gain`.
  void MixInto(float* out, int frames, int outputRate, float gain);

 private:
  float SampleAt(long frame, int channel) const;
  void Step(double frames);

  VoiceId id_ = 0;
  std::shared_ptr<const AudioClip> clip_;
  VoiceParams params_;
  double position_ = 0.0;
  bool finished_ = false;
  // Gain actually applied last block: volume changes glide over one block instead of clicking.
  float appliedGain_ = -1.0f;
};

}  // namespace engine
