#include "game/mower/PlayerTuning.h"

#include "game/data/GamePlayerPrefs.h"

namespace game {

TuningLevels PlayerTuningLevels() {
  // Speed, steering, acceleration: the order the levels have always been read in.
  TuningLevels levels;
  levels.speed = GamePlayerPrefs::GetTuningSpeed();
  levels.steering = GamePlayerPrefs::GetTuningSteering();
  levels.accel = GamePlayerPrefs::GetTuningAccel();
  return levels;
}

}  // namespace game
