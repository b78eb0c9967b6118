#pragma once

namespace game {

// Makes the core views and the game's controls (UIText, CustomButton, Swipe, the spinner, ticker and
// wipe) known to the layout loader, and the icon sprites. Safe to call more than once.
class GameUIRegistry {
 public:
  static void RegisterAll();
};

}  // namespace game
