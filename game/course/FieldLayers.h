#pragma once

namespace game {

// The scene layers a course's cells live on. What a cell does to a mower is decided by its layer, so
// these names are the contract between the course builder and the mower's collision step.
struct FieldLayers {
  static constexpr const char* GRASS = "Grass";
  static constexpr const char* BOOST_GRASS = "BoostGrass";
  static constexpr const char* ENERGY_GRASS = "EnergyGrass";
  static constexpr const char* OBSTACLE = "Obstacle";
  static constexpr const char* MAP_TILE = "MapTile";

  static constexpr int GRASS_LAYER = 8;
  static constexpr int BOOST_GRASS_LAYER = 9;
  static constexpr int ENERGY_GRASS_LAYER = 10;
  static constexpr int OBSTACLE_LAYER = 11;
  static constexpr int MAP_TILE_LAYER = 12;

  // Names the five layers in the engine's table; safe to call any number of times.
  static void Define();
};

}  // namespace game
