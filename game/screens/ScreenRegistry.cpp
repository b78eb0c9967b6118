#include "game/screens/ScreenRegistry.h"

#include "game/screens/result/ResultScreens.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterResultScreens();
}

}  // namespace game
