#include "game/screens/ScreenRegistry.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
}

}  // namespace game
