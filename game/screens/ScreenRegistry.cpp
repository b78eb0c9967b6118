#include "game/screens/ScreenRegistry.h"

#include "game/screens/title/TitleScreens.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterTitleScreens();
}

}  // namespace game
