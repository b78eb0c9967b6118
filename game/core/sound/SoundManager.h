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

  // While the mower's engine is heard the music steps back this far (about −5 dB), so the engine and
  // its rise with speed come through; it eases down and back up over about this many seconds.
  static constexpr float MUSIC_UNDER_ENGINE = 0.55f;
  static constexpr float MUSIC_DUCK_TIME = 0.3f;

  SePlayer sePlayer;
  BgmPlayer bgmPlayer;

 protected:
  void Awake() override;
  void Update() override;

 private:
  // Whether an engine loop is sounding (a paused race silences it, and the music comes back up).
  bool EngineHeard();
  float musicDuck_ = 1.0f;
};

}  // namespace game
