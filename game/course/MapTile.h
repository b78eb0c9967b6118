#pragma once

#include "engine/core/Component.h"

namespace game {

// Marks a decorative tile of a course (flower beds, paths, water). It is not a field object: the
// cell under it is bare ground to a mower.
class MapTile : public engine::Component {
 public:
  char kind = ' ';
};

}  // namespace game
