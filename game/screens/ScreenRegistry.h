#pragma once

namespace game {

// Makes every screen's view classes known to the view manager and every scene kind to the scene
// factory. Safe to call more than once.
void RegisterScreens();

}  // namespace game
