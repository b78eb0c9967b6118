#pragma once

#include <functional>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceTable.h"

namespace engine {

// No device: every sound is silent but keeps time. Play heads move with a clock (by default the
// engine's real-time clock, which is virtual in headless runs), so a one-shot ends, a loop wraps and
// `time` reads the same as it would on a sound card.
class NullAudioBackend : public AudioBackend {
 public:
  static constexpr int kDefaultChannels = 16;

  explicit NullAudioBackend(int channels = kDefaultChannels, std::function<double()> clock = {});

  std::string_view name() const override { return "null"; }
  int channelCount() const override { return voices_.size(); }
  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double offset) override;
  void Stop(VoiceId voice) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Seek(VoiceId voice, double seconds) override;
  bool IsActive(VoiceId voice) override;
  double Position(VoiceId voice) override;
  int ChannelOf(VoiceId voice) override;
  int ActiveCount() override;
  void SetMasterGain(float gain) override { masterGain_ = gain; }
  float masterGain() const { return masterGain_; }

 private:
  // Moves every play head up to the clock's present.
  void CatchUp();

  VoiceTable voices_;
  std::function<double()> clock_;
  double lastTime_ = 0.0;
  float masterGain_ = 1.0f;
};

}  // namespace engine
