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

  engine::Ref<engine::GameObject> refParent;
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::AudioClipPtr> audioClips;  // indexed by BGM
  float volumeScale = 1.0f;
  bool isMute = false;
  bool isLoop = true;
};

}  // namespace game
