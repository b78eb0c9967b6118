#pragma once

#include <glm/vec3.hpp>

namespace sim {

// What a cell of the field grid does to a mower.
enum class CellKind {
  Ground,       // bare ground, a decoration, or outside the grid: slows the mower, no grass
  Grass,        // mows once, then it is cut
  BoostGrass,   // starts a boost; never cut
  EnergyGrass,  // fills the boost gauge; never cut
  Obstacle,     // a fence: throws the mower back
  Other,        // a cell the mower drives over untouched
};

struct FieldCell {
  CellKind kind = CellKind::Ground;
  // Grass still standing (boost and energy grass always are).
  bool active = false;
};

// The field grid as the mower's collision step sees it: one cell per world unit, x along columns and
// z along rows. The game answers from its course scene, the server from the course file alone.
class MowerField {
 public:
  virtual ~MowerField() = default;
  virtual FieldCell CellAt(int x, int z) const = 0;
  // The centre in the world of an obstacle's cell, where a fence throws the mower back from. Asked of
  // obstacle cells only, so a field works it out for no other.
  virtual glm::vec3 ObstacleCentre(int x, int z) const = 0;
  virtual void Cut(int x, int z) = 0;
};

}  // namespace sim
