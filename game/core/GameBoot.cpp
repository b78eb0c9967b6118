#include "game/core/GameBoot.h"

namespace game {

void GameBoot::Start() {
  if (booted_) return;
  booted_ = true;
  for (auto* step : {&steps_.signIn, &steps_.adsInit, &steps_.dataLoad, &steps_.progressLoad,
                     &steps_.eventInit, &steps_.sceneManagerInit, &steps_.firstScene}) {
    if (*step) (*step)();
  }
}

}  // namespace game
