#pragma once

#include "sim/mower/TuningData.h"

namespace game {

// The tuning levels the player has bought, as the preference store keeps them.
TuningLevels PlayerTuningLevels();

}  // namespace game
