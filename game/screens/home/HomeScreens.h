#pragma once

namespace game {

// The home scene's maker, its model view, the garage picture and the global menu's links to the
// games service and the chosen course. Safe to call more than once.
void RegisterHomeScreens();

}  // namespace game
