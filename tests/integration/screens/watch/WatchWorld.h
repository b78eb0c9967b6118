#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/GameSceneManager.h"
#include "game/screens/ranking/RankingView.h"
#include "game/screens/watch/WatchScene.h"
#include "sim/replay/ReplayData.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace mowrace::test {

// A curving run for a ranked player, stored on the server with their best time on `track`.
std::vector<game::ReplayData> SeedWatchRun(RankingWorld& w, int64_t userId, int64_t recordMs,
                                           const std::string& track = "0001");

template <typename Scene>
std::shared_ptr<Scene> Current() {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager ? std::dynamic_pointer_cast<Scene>(manager->currentScene) : nullptr;
}

// The ranking row of `userId` among the rows on screen, or null.
game::RankingItem* RowOf(game::RankingView* view, int64_t userId);
game::RankingItem* RowOf(game::RankingList* list, int64_t userId);

// Taps the row's Watch and waits until the watch screen plays its run; null when it did not open.
std::shared_ptr<game::WatchScene> OpenWatch(RankingWorld& w, game::RankingItem* row);

}  // namespace mowrace::test
