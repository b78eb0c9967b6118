#pragma once

namespace game {

// The effect clips, as indexes into the effect player's clip list.
enum class SE { Ok = 0, Cancel = 1, Engine = 2, Slide = 3, Inactive = 4, Thud = 5, MAX = 6 };

}  // namespace game
