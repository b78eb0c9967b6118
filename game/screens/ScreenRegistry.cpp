#include "game/screens/ScreenRegistry.h"

#include "game/screens/garage/GarageScreens.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterGarageScreens();
}

}  // namespace game
