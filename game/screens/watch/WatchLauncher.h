#pragma once

#include <string>

namespace game {

// The ranked run a player asked to watch.
struct WatchRequest {
  std::string trackSceneName;  // "Track0001"
  int userId = 0;
  std::string userName;
  std::string record;  // the time as the ranking shows it
};

// Downloads the run (the loading indicator shows meanwhile) and changes to the watch screen with it. A
// download that fails, or a player with no run to play, is said in a popup and the player stays where
// they were.
void WatchRankedRun(const WatchRequest& request);

}  // namespace game
