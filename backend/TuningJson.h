#pragma once

#include <string>
#include <string_view>

#include "sim/contract/ServerContract.h"

namespace backend {

// The mower's three tuning levels as the game uploads them.
class TuningJson {
 public:
  // The garage keeps each level at most 4 and all three within 5 points.
  static constexpr int kMaxLevel = game::contract::limit::kMaxTuningLevel;
  static constexpr int kMaxPoints = game::contract::limit::kMaxTuningPoints;

  // Throws RequestError unless the text is an object with integer "speed", "steering" and "accel"
  // levels the garage could have produced. Returns the compact form the rankings hand back.
  static std::string Canonical(std::string_view fieldName, std::string_view text);
};

}  // namespace backend
