/*
 * Replaces both progress parts with fresh objects before loading each one.
 */
#include "game/data/Player.h"

namespace game::data {

void Player::Load() {
  tutorial_ = game::Tutorial();
  tutorial_.Load();
  gameProgress_ = game::GameProgress();
  gameProgress_.Load();
}

}  // namespace game::data
