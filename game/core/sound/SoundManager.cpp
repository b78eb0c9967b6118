#include "game/core/sound/SoundManager.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

SoundManager::SoundManager(std::vector<engine::AudioClipPtr> seClips,
                           std::vector<engine::AudioClipPtr> bgmClips) {
  sePlayer.audioClips = std::move(seClips);
  bgmPlayer.audioClips = std::move(bgmClips);
}

void SoundManager::Awake() {
  // A second instance destroys itself and returns before Init, so the existing one keeps its
  // players and volume.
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
  const float target = EngineHeard() ? MUSIC_UNDER_ENGINE : 1.0f;
  if (musicDuck_ == target) return;
  // Real time: the pause dialog stops the game clock, and the music must still come back up under it.
  const float ease = 1.0f - std::exp(-engine::Time::unscaledDeltaTime() / MUSIC_DUCK_TIME);
  musicDuck_ += (target - musicDuck_) * ease;
  if (std::abs(target - musicDuck_) < 0.005f) musicDuck_ = target;
  bgmPlayer.SetDuck(musicDuck_);
}

bool SoundManager::EngineHeard() {
  const int engineIndex = static_cast<int>(game::SE::Engine);
  if (engineIndex >= static_cast<int>(sePlayer.audioClips.size())) return false;
  const engine::AudioClipPtr& engineClip = sePlayer.audioClips[static_cast<std::size_t>(engineIndex)];
  if (engineClip == nullptr) return false;
  for (int i = 0; i < SePlayer::SE_MAX; ++i) {
    engine::AudioSource* source = sePlayer.Source(i);
    if (source != nullptr && source->clip() == engineClip && source->isPlaying() && source->volume() > 0.0f &&
        !source->mute())
      return true;
  }
  return false;
}

void SoundManager::SetSoundVolumeScale(float v) {
  sePlayer.volumeScale = v;
  bgmPlayer.SetValume(v);
}

}  // namespace game
