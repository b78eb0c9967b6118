#include "game/screens/ScreenRegistry.h"

#include "game/screens/home/HomeScreens.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterHomeScreens();
}

}  // namespace game
