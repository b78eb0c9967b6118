#pragma once

#include <memory>
#include <vector>

#include "game/base/Singleton.h"
#include "game/data/Player.h"

namespace game {

// The player's progress for the whole run, and the missions the latest race cleared.
class GameDataManager : public Singleton<GameDataManager> {
 public:
  // Ids of the missions cleared by the latest finished race, for the result screen.
  std::vector<int> clearedMissionJust;

  // Null until Load has run.
  data::Player* player() const { return player_.get(); }

  // Loads the progress from the store; run once at start-up, after the data tables.
  void Load();

 private:
  std::unique_ptr<data::Player> player_;
};

}  // namespace game
