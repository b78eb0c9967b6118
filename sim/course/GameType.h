#pragma once

namespace game {

// What a course asks of the player: cut every patch before the time runs out, or drive the laps
// (with the run recorded and a ghost to race on a ghost course).
enum class GameType : int { CutAll = 0, TimeAttack = 1, TimeAttackGhost = 2 };

}  // namespace game
