#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "game/core/sound/BGM.h"
#include "game/core/sound/Song.h"

namespace game {

// The game's three music loops, composed here and synthesised on the first play of each (a few tens of
// milliseconds), so start-up pays nothing for music nobody has heard yet.
class GameMusic {
 public:
  static Song Score(BGM track);
  // Deferred clips in BGM order, named "BGM_01" … "BGM_03".
  static std::vector<engine::AudioClipPtr> Clips();
};

}  // namespace game
