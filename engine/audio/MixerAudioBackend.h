#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/VoiceTable.h"

struct Mix_Chunk;

namespace engine {

// The sound card through SDL_mixer. Each voice owns one mixer channel for as long as it sounds. The
// channel plays a silent looping carrier and our own effect on that channel renders the voice into it:
// SDL_mixer chunks cannot change pitch while playing, and the mower's engine note has to follow its
// speed continuously. SDL_mixer still does what it is good at — the device, channel mixing, clipping.
class MixerAudioBackend : public AudioBackend {
 public:
  struct Settings {
    int frequency = 44100;
    int channels = 16;        // the effect player's 8, the music, and room for one-shots
    int bufferFrames = 1024;  // about 23 ms: short enough for a click to feel immediate
  };

  // The default output device, or nullptr with the reason in `error` (no driver, no card, already open).
  static std::unique_ptr<MixerAudioBackend> Open(const Settings& settings, std::string* error);
  ~MixerAudioBackend() override;
  MixerAudioBackend(const MixerAudioBackend&) = delete;
  MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

  std::string_view name() const override { return "sdl_mixer"; }
  int channelCount() const override { return channels_; }
  int outputFrequency() const { return outputRate_; }
  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double offset) override;
  void Stop(VoiceId voice) override;
  void Update(VoiceId voice, const VoiceParams& params) override;
  void Seek(VoiceId voice, double seconds) override;
  bool IsActive(VoiceId voice) override;
  double Position(VoiceId voice) override;
  int ChannelOf(VoiceId voice) override;
  int ActiveCount() override;
  void SetMasterGain(float gain) override;

 private:
  MixerAudioBackend(const Settings& settings, int outputRate, unsigned short format);
  static void RenderChannel(int channel, void* stream, int length, void* self);
  void Render(int channel, void* stream, int length);
  // Frees the mixer channels of one-shots that have played out. Called on the main thread only, never
  // with mutex_ held: SDL_mixer takes the device lock, which the mixer thread holds while it waits for us.
  void Reap();

  std::mutex mutex_;  // guards voices_ and masterGain_ between the main and the mixer thread
  VoiceTable voices_;
  int channels_;
  int outputRate_;
  unsigned short format_;
  float masterGain_ = 1.0f;
  std::vector<std::uint8_t> silence_;
  Mix_Chunk* carrier_ = nullptr;
  std::vector<float> scratch_;  // mixer thread only
};

}  // namespace engine
