#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

// Plays clips from a game object. One main sound at a time (Play/Stop/Pause, loop, time) plus any number
// of fire-and-forget one-shots. Volume, pitch, loop and mute take effect at once on what is playing.
// Disabling or destroying the source stops everything it plays.
class AudioSource : public Component {
 public:
  const AudioClipPtr& clip() const { return clip_; }
  // A new clip does not stop the one playing; the next Play uses it.
  void setClip(AudioClipPtr clip) { clip_ = std::move(clip); }

  float volume() const { return volume_; }
  void setVolume(float volume);
  float pitch() const { return pitch_; }
  void setPitch(float pitch);
  bool loop() const { return loop_; }
  void setLoop(bool loop);
  bool mute() const { return mute_; }
  void setMute(bool mute);

  // The main sound or a one-shot is sounding (a paused main sound is not).
  bool isPlaying();
  // Seconds into the main sound; setting it while stopped starts the next Play there.
  float time();
  void setTime(float seconds);

  // Starts the clip from the beginning (or from setTime), replacing the main sound.
  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays `clip` once over whatever this source is playing, at this source's volume × `volumeScale`.
  void PlayOneShot(const AudioClipPtr& clip, float volumeScale = 1.0f);

  // The mixer channel of the main sound, or -1 (the sound player tests read it).
  int channel();

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceParams Params(float volumeScale = 1.0f) const;
  AudioBackend* Backend();
  void PushParams();
  void StopAllVoices();

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  bool paused_ = false;
  double startOffset_ = 0.0;

  VoiceId voice_ = 0;
  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };
  std::vector<OneShot> oneShots_;
  std::uint64_t systemSerial_ = 0;  // the audio system voice_ and oneShots_ belong to
};

}  // namespace engine
