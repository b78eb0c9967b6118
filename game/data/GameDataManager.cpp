/*
 * Loads the player completely before replacing the current one, so an exception keeps the old
 * progress.
 */
#include "game/data/GameDataManager.h"

namespace game {

void GameDataManager::Load() {
  auto player = std::make_unique<data::Player>();
  player->Load();
  player_ = std::move(player);
}

}  // namespace game
