#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "sim/course/GameType.h"

namespace game {

// A course as authored in assets/Courses/<scene name>.course:
//
//   # comment lines and blank lines are ignored
//   type TimeAttack            CutAll | TimeAttack | TimeAttackGhost
//   size 1                     cell size of the stage (lookups always use one world unit)
//   point0 x0 z0 x1 z1         the three checkpoints and the goal, as inclusive cell rectangles
//   point1 x0 z0 x1 z1
//   point2 x0 z0 x1 z1
//   goal   x0 z0 x1 z1
//   grid W H                   followed by H rows of W cells, the top row being z = H - 1
//
// Cells: '.' grass, 'B' boost grass, 'E' energy grass, '#' fence, '_' bare ground, and the decorative
// tiles '~' water, '*' flower bed, '=' stone path, 'o' rock (bare ground to a mower).
struct CourseFile {
  struct Zone {
    int x0 = 0;
    int z0 = 0;
    int x1 = 0;
    int z1 = 0;
  };

  static constexpr char GRASS = '.';
  static constexpr char BOOST_GRASS = 'B';
  static constexpr char ENERGY_GRASS = 'E';
  static constexpr char FENCE = '#';
  static constexpr char BARE = '_';
  static constexpr std::string_view DECORATIONS = "~*=o";

  // Checkpoints must be this many cells deep both ways, so that no mower can pass one between two
  // frames without being seen inside it, even boosting with two fixed steps in a frame.
  static constexpr int MIN_ZONE_CELLS = 2;
  // Grids are at most this many cells each way, and cells at most this large, so every position on a
  // course stays within a few thousand units.
  static constexpr int MAX_GRID_CELLS = 1000;
  static constexpr float MAX_CELL_SIZE = 16.0f;

  std::string fileName;
  GameType gameType = GameType::TimeAttack;
  float size = 1.0f;
  int width = 0;
  int height = 0;
  std::array<Zone, 3> points{};
  Zone goal{};
  std::vector<std::string> rows;  // rows[z], z = 0 first

  char CellAt(int x, int z) const { return rows[static_cast<size_t>(z)][static_cast<size_t>(x)]; }
  static bool IsDecoration(char c) { return DECORATIONS.find(c) != std::string_view::npos; }

  // Throws CourseFormatError naming `fileName` and the line.
  static CourseFile Parse(std::string_view text, std::string_view fileName);
  // Reads "Courses/<sceneName>"; throws CourseFormatError when it is missing or malformed.
  static CourseFile Load(std::string_view sceneName);
  static bool Exists(std::string_view sceneName);
};

}  // namespace game
