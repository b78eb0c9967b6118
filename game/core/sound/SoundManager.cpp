#include "game/core/sound/SoundManager.h"

#include "engine/core/GameObject.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

SoundManager::SoundManager(std::vector<engine::AudioClipPtr> seClips,
                           std::vector<engine::AudioClipPtr> bgmClips) {
  sePlayer.audioClips = std::move(seClips);
  bgmPlayer.audioClips = std::move(bgmClips);
}

void SoundManager::Awake() {
  if (SoundManager* existing = Instance(); existing != nullptr && existing != this) {
    engine::Destroy(this);
    return;
  }
  sePlayer.Init(gameObject());
  bgmPlayer.Init(gameObject());
  gameObject()->setName("SoundManager");
  SetSoundVolumeScale(
      GamePlayerPrefs::GetFloat(GamePlayerPrefs::KEY_SOUND_VOLUME, GamePlayerPrefs::DEFAULT_SOUND_VOLUME));
}

void SoundManager::Update() {
  bgmPlayer.Update();
}

void SoundManager::SetSoundVolumeScale(float v) {
  sePlayer.volumeScale = v;
  bgmPlayer.SetValume(v);
}

}  // namespace game
