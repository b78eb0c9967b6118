#pragma once

namespace engine {
class GameObject;
}

namespace game {

// The result's lines about the run itself: its lap times with the best lap, and in a ghost race who won
// against the ghost and by how much. They read the race that is still loaded under the result; with no
// race (or no ghost to compare with) their lines stay empty.
namespace ResultSplits {

// Fills "Panel/Splits/Laps" and "Panel/Splits/Verdict" of the result view `root`.
void Fill(engine::GameObject& root);

}  // namespace ResultSplits

}  // namespace game
