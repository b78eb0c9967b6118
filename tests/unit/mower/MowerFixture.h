#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "game/course/Stage.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"

namespace mowertest {

// A mower record with round numbers, so expected values can be worked out by hand.
game::LawnMowerData TestRecord();

// A small field built through the course file format (rows as drawn, north first) with a mower on it.
// Tuning levels are the base levels, at which the record's values apply unchanged.
class MowerFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // Replaces the field; '.' grass, 'B' boost, 'E' energy, '#' fence, '_' bare.
  void MakeField(const std::vector<std::string>& rowsNorthFirst);
  void Place(glm::vec3 position, float yawDegrees);
  void Step() { mower->FixedStep(0.02f); }
  game::FieldObject* Cell(int x, int z) const;

  engine::Engine engine;
  engine::Scene* scene = nullptr;
  game::Stage* stage = nullptr;
  game::Main* main = nullptr;
  game::LawnMower* mower = nullptr;
  game::LawnMowerData record = TestRecord();
};

}  // namespace mowertest
