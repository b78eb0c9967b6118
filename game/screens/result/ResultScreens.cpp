#include "game/screens/result/ResultScreens.h"

#include <cstdio>

#include "game/core/UIViewManager.h"
#include "game/race/RaceReward.h"
#include "game/screens/result/ResultView.h"
#include "platform/prefs/PlayerPrefs.h"

namespace game {

void RegisterResultScreens() {
  UIViewManager::RegisterViewClass<ResultView>("ResultView");
  // Only the player's own store: a start that has not opened one has no debt to settle.
  if (!platform::PlayerPrefs::IsOpen()) return;
  if (const int paid = RaceReward::PayLeftover(); paid > 0)
    std::fprintf(stderr, "mowrace: paid %d coins from a race whose result was cut short\n", paid);
}

}  // namespace game
