#pragma once

namespace game {

// The VS corner: the room scene's maker, the lobby, the waiting screen and the wins ranking. Safe to
// call more than once.
void RegisterVsScreens();

}  // namespace game
