#pragma once

#include "sim/mower/TuningConstants.h"

namespace game {

// The game's balance numbers: the coin economy, and the tuning model the race is driven with.
struct Constants : TuningConstants {
  static constexpr int INIT_COIN = 100;
  static constexpr int COIN_RACE_REWARD = 10;
  static constexpr float DIFFICULTY_BONUS_EASY = 1.2f;
  static constexpr float DIFFICULTY_BONUS_NORMAL = 1.5f;
  static constexpr float DIFFICULTY_BONUS_HARD = 2.0f;
  static constexpr int TUNING_COST = 20;
  static constexpr int MESSAGE_SETTINGS_COST = 10;
  static constexpr int VS_COST = 50;
};

}  // namespace game
