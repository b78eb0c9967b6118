#pragma once

#include "game/data/GameProgress.h"
#include "game/data/Tutorial.h"

namespace game::data {

// The player's progress as loaded from the store.
class Player {
 public:
  const game::Tutorial& tutorial() const { return tutorial_; }
  game::Tutorial& tutorial() { return tutorial_; }
  const game::GameProgress& gameProgress() const { return gameProgress_; }
  game::GameProgress& gameProgress() { return gameProgress_; }

  void Load();

 private:
  game::Tutorial tutorial_;
  game::GameProgress gameProgress_;
};

}  // namespace game::data
