#include "game/screens/ScreenRegistry.h"

#include "game/screens/ranking/RankingScreens.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterRankingScreens();
}

}  // namespace game
