#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/ImageIO.h"
#include "sim/mower/MowerField.h"

namespace game {

// The picture of the race screen's course map, painted once per race from the field grid: the cells a
// mower drives on (grass, boost and energy grass) filled and ringed by the course's outline, the goal as
// a chequer, and everything else (fences, bare ground, decorations) left clear. The grid's last row, the
// far end of the world's z, is at the top, as the course looks from above.
class CourseMapPicture {
 public:
  // The sides of a driven cell that lie on the course's outline, as bits.
  enum Side : int { NORTH = 1, EAST = 2, SOUTH = 4, WEST = 8 };

  // Pixels along the grid's longer side: a few per cell on the largest shipped course, so the outline
  // stays crisp on a map a third of the screen's height.
  static constexpr int LONG_SIDE = 512;
  // The outline's width in pixels, drawn inside the driven cells.
  static constexpr float OUTLINE_WIDTH = 4.0f;
  static constexpr glm::vec4 FILL{0.78f, 0.95f, 0.70f, 0.42f};
  static constexpr glm::vec4 OUTLINE{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 GOAL_DARK{0.10f, 0.10f, 0.12f, 1.0f};
  static constexpr glm::vec4 GOAL_LIGHT{0.97f, 0.97f, 0.97f, 1.0f};
  static constexpr glm::vec4 CLEAR{0.0f, 0.0f, 0.0f, 0.0f};

  // Which cells of a `width` × `height` grid a mower drives on.
  struct Mask {
    int width = 0;
    int height = 0;
    std::vector<bool> driven;  // x + z * width
    // False outside the grid.
    bool Driven(int x, int z) const;
  };

  // The goal line's box on the ground, in world units.
  struct Goal {
    float x0 = 0.0f, z0 = 0.0f, x1 = 0.0f, z1 = 0.0f;
  };

  static Mask Read(const sim::MowerField& field, int width, int height);
  // The outline's sides of cell (x, z): those facing a cell not driven on or the grid's edge; 0 for a
  // cell that is not driven on itself.
  static int EdgeSides(const Mask& mask, int x, int z);
  // The picture, RGBA, `longSide` pixels along the grid's longer side and in proportion along the other.
  static engine::PixelImage Paint(const Mask& mask, const std::optional<Goal>& goal = std::nullopt,
                                  int longSide = LONG_SIDE);

  // Where a world position falls on the map: (0, 0) at the picture's top-left (the grid's west edge at
  // its last row), (1, 1) at its bottom-right. Positions off the grid keep to its edge.
  static glm::vec2 Place(const glm::vec3& world, int width, int height);
};

}  // namespace game
