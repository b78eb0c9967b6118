#pragma once

#include "game/course/Grass.h"

namespace game {

// Grass that starts a boost. It behaves like grass, but nothing in the race cuts it, so it stays
// active and gives a boost on every lap.
class BoostGrass : public Grass {
 public:
  std::string GetName() const override { return "BoostGrass"; }
};

}  // namespace game
