#pragma once

#include <string>

namespace game {

// Races `userName`'s run on the course `trackSceneName` as the ghost (the row's challenge), with the
// loading indicator.
void StartChallengeRace(int userId, const std::string& userName, const std::string& trackSceneName);

}  // namespace game
