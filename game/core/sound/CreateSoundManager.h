#pragma once

#include "engine/core/GameObject.h"
#include "game/core/sound/SoundManager.h"

namespace game {

// Puts the game's sound into the base scene: an object "SoundManager" under `parent` (a root object
// when null) carrying the manager, its nine channels and the game's own synthesised clips. The manager
// picks up the stored volume as it wakes. Call it once while building the base scene, after the
// program has made its AudioSystem or while its sound device is still opening (the music waits for it).
//
// The music is long and only needed once a screen asks for it: by default each track is synthesised on
// a worker thread when a screen first asks for it and starts once it is ready; `OnFirstPlay` makes it
// on the spot inside that Play (tests, tools). Either way only the track playing is kept in memory.
enum class MusicLoading { Background, OnFirstPlay };
SoundManager* CreateSoundManager(engine::GameObject* parent, MusicLoading music = MusicLoading::Background);

}  // namespace game
