#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/sound/BGM.h"

namespace game {

// The music: one channel, one track at a time. Asking for the track that is already on leaves it
// playing where it is, so a screen can ask for its music every time it opens.
//
// Only the track on the channel is kept in memory (about 5 MB of samples each): a track that is stopped
// or replaced gives its samples back and is synthesised again when next asked for. With `background`
// set a track is synthesised on a worker thread and starts as soon as it is ready (a few hundred ms),
// so the frame that asks for it never waits; otherwise it is made on the spot. Either way a track asked
// for before the sound device is open (it opens on a worker at start) starts once it is.
class BgmPlayer {
 public:
  // Adds the channel "BGMSlot0" as an audio source of `parent`.
  void Init(engine::GameObject* parent);
  void Play(BGM index, float volume, bool isLoop);
  // Stops and forgets the current track.
  void Stop();
  // Master music volume, applied to the playing track at once.
  void SetValume(float v);
  void SetMute(bool flag);
  void SetLoop(bool flag);
  // Lowers the music under another sound (the mower's engine in a race) by this gain, 1 for none; it
  // applies on top of the master volume, now and to tracks started later.
  void SetDuck(float gain);
  // Starts a track that was waiting (for its samples or the device) once it can; the sound manager
  // calls it every frame.
  void Update();
  bool waiting() const { return waiting_; }

  engine::Ref<engine::GameObject> refParent;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AudioClipPtr> audioClips;  // indexed by BGM
  float volumeScale = 1.0f;
  bool isMute = false;
  bool isLoop = true;
  bool background = false;
  float duck = 1.0f;

 private:
  bool CanStart(const engine::AudioClip& clip) const;
  void Start(float volume, bool loop);
  void Release(const engine::AudioClipPtr& clip);
  bool waiting_ = false;
  float waitingVolume_ = 1.0f;
  bool waitingLoop_ = true;
};

}  // namespace game
