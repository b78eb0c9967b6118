#include "tests/integration/screens/watch/WatchWorld.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/core/CustomButton.h"
#include "game/screens/ranking/RankingList.h"
#include "sim/replay/ReplayJson.h"

namespace mowrace::test {

std::vector<game::ReplayData> SeedWatchRun(RankingWorld& w, int64_t userId, int64_t recordMs,
                                           const std::string& track) {
  std::vector<game::ReplayData> run;
  for (int i = 0; i < 120; ++i) {
    game::ReplayData s;
    s.frame = 11 * (i + 1);
    s.time = static_cast<float>(s.frame) / 60.0f;
    const float a = 0.05f * static_cast<float>(i);
    s.pos = {12.0f + 8.0f * std::sin(a), 0.0f, 12.0f - 8.0f * std::cos(a)};
    s.angleY = std::fmod(90.0f + glm::degrees(a), 360.0f);
    s.status = i % 9 == 0 ? 4 : 0;
    run.push_back(s);
  }
  EXPECT_TRUE(w.storage().AttachReplay(userId, track, game::ReplayJson::Write(run), recordMs, recordMs));
  return run;
}

game::RankingItem* RowOf(game::RankingList* list, int64_t userId) {
  if (list == nullptr) return nullptr;
  for (game::RankingItem* item : list->itemList)
    if (item->IsActivated() && item->rankingData.rankingData.userId == userId) return item;
  return nullptr;
}

game::RankingItem* RowOf(game::RankingView* view, int64_t userId) {
  return view != nullptr ? RowOf(view->rankingList, userId) : nullptr;
}

std::shared_ptr<game::WatchScene> OpenWatch(RankingWorld& w, game::RankingItem* row) {
  if (row == nullptr || row->watchButton == nullptr) return nullptr;
  w.Tap(row->watchButton->gameObject());
  const bool opened = w.Until([] {
    auto scene = Current<game::WatchScene>();
    return scene != nullptr && scene->ready && game::GameSceneManager::Instance()->ready();
  });
  return opened ? Current<game::WatchScene>() : nullptr;
}

}  // namespace mowrace::test
