#include "game/core/sound/CreateSoundManager.h"

#include "game/core/sound/GameMusic.h"
#include "game/core/sound/GameSoundEffects.h"

namespace game {

SoundManager* CreateSoundManager(engine::GameObject* parent, MusicLoading music) {
  // The base scene has exactly one; a second call hands back the first rather than a doomed copy.
  if (SoundManager* existing = SoundManager::Instance()) return existing;
  engine::GameObject* object = engine::GameObject::Create("SoundManager", parent);
  auto* manager = object->AddComponent<SoundManager>(GameSoundEffects::Clips(), GameMusic::Clips());
  manager->BGM().background = music == MusicLoading::Background;
  return manager;
}

}  // namespace game
