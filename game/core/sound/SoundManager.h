#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/base/SingletonComponent.h"
#include "game/core/sound/BgmPlayer.h"
#include "game/core/sound/SePlayer.h"

namespace game {

// The game's sound, a component of the base scene: one player for music, one for effects. Screens reach
// it through Instance() (which may be null in a tool or a test without sound):
//   if (auto* sound = SoundManager::Instance()) sound->SE().Play(SE::Ok, 1.0f, false);
class SoundManager : public SingletonComponent<SoundManager> {
 public:
  SoundManager() = default;
  // The clip lists the players index by SE and BGM.
  SoundManager(std::vector<engine::AudioClipPtr> seClips, std::vector<engine::AudioClipPtr> bgmClips);

  SePlayer& SE() { return sePlayer; }
  BgmPlayer& BGM() { return bgmPlayer; }

  // The player's volume from the settings, for music and effects alike.
  void SetSoundVolumeScale(float v);

  SePlayer sePlayer;
  BgmPlayer bgmPlayer;

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
