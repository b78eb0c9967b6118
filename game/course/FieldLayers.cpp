/*
 * Gives the course's layer numbers their names in the engine's table; Stage compares the same
 * numbers when counting grass.
 */
#include "game/course/FieldLayers.h"

#include "engine/core/Layers.h"

namespace game {

void FieldLayers::Define() {
  engine::Layers::Define(GRASS_LAYER, GRASS);
  engine::Layers::Define(BOOST_GRASS_LAYER, BOOST_GRASS);
  engine::Layers::Define(ENERGY_GRASS_LAYER, ENERGY_GRASS);
  engine::Layers::Define(OBSTACLE_LAYER, OBSTACLE);
  engine::Layers::Define(MAP_TILE_LAYER, MAP_TILE);
}

}  // namespace game
