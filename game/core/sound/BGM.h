#pragma once

namespace game {

// The music tracks, as indexes into the music player's clip list.
enum class BGM { BGM_01 = 0, BGM_02 = 1, BGM_03 = 2, MAX = 3 };

}  // namespace game
