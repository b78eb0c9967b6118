#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

// How one playing sound is heard. Volume already includes the source's mute.
struct VoiceParams {
  float volume = 1.0f;
  float pitch = 1.0f;  // playback speed; 2 is an octave up and twice as fast
  bool loop = false;
  bool paused = false;
};

// A playing sound on one of the backend's channels; 0 is "none".
using VoiceId = std::uint32_t;

// Where sounds end up: the sound card through SDL_mixer, or nowhere at all (headless runs and tests).
// Both keep the same state — which channel plays what, how far it has got, at what volume — so the game
// behaves the same with and without a device.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual std::string_view name() const = 0;
  virtual int channelCount() const = 0;

  // Starts a loaded clip `offset` seconds in, on the first free channel; 0 when every channel is busy.
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceParams& params, double offset) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void Update(VoiceId voice, const VoiceParams& params) = 0;
  virtual void Seek(VoiceId voice, double seconds) = 0;

  // False once the voice has been stopped or a one-shot has reached its end.
  virtual bool IsActive(VoiceId voice) = 0;
  // Seconds into the clip.
  virtual double Position(VoiceId voice) = 0;
  // The mixer channel the voice plays on, or -1.
  virtual int ChannelOf(VoiceId voice) = 0;
  virtual int ActiveCount() = 0;

  // Scales everything that is heard (the listener's volume; 0 when no listener is enabled).
  virtual void SetMasterGain(float gain) = 0;
};

}  // namespace engine
