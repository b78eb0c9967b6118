#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The player's medal count in the profile: gold, silver and bronze totals of the best times, each
// beside its medal ("Panel/Medals" with "Gold/Count", "Silver/Count" and "Bronze/Count").
namespace MedalTally {

// Counts the player's medals and shows them in the profile view `root`.
void ShowForPlayer(engine::GameObject& root);
// Hides the row: another player's medals are not known here.
void Hide(engine::GameObject& root);

}  // namespace MedalTally

}  // namespace game
