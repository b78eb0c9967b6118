#pragma once

namespace game {

// Makes the ranking, user search and profile views known to the view manager by class name.
void RegisterRankingScreens();

}  // namespace game
