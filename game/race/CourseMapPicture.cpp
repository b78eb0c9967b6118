#include "game/race/CourseMapPicture.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

bool IsDriven(sim::CellKind kind) {
  return kind == sim::CellKind::Grass || kind == sim::CellKind::BoostGrass ||
         kind == sim::CellKind::EnergyGrass;
}

bool InsideGoal(const CourseMapPicture::Goal& goal, float x, float z) {
  return x >= goal.x0 && x <= goal.x1 && z >= goal.z0 && z <= goal.z1;
}

}  // namespace

bool CourseMapPicture::Mask::Driven(int x, int z) const {
  if (x < 0 || z < 0 || x >= width || z >= height) return false;
  return driven[static_cast<std::size_t>(x) + static_cast<std::size_t>(z) * static_cast<std::size_t>(width)];
}

CourseMapPicture::Mask CourseMapPicture::Read(const sim::MowerField& field, int width, int height) {
  Mask mask;
  mask.width = std::max(width, 0);
  mask.height = std::max(height, 0);
  mask.driven.reserve(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height));
  for (int z = 0; z < mask.height; ++z)
    for (int x = 0; x < mask.width; ++x) mask.driven.push_back(IsDriven(field.CellAt(x, z).kind));
  return mask;
}

int CourseMapPicture::EdgeSides(const Mask& mask, int x, int z) {
  if (!mask.Driven(x, z)) return 0;
  int sides = 0;
  if (!mask.Driven(x, z + 1)) sides |= NORTH;
  if (!mask.Driven(x + 1, z)) sides |= EAST;
  if (!mask.Driven(x, z - 1)) sides |= SOUTH;
  if (!mask.Driven(x - 1, z)) sides |= WEST;
  return sides;
}

engine::PixelImage CourseMapPicture::Paint(const Mask& mask, const std::optional<Goal>& goal, int longSide) {
  engine::PixelImage image;
  if (mask.width <= 0 || mask.height <= 0 || longSide <= 0) return image;
  const float scale = static_cast<float>(longSide) / static_cast<float>(std::max(mask.width, mask.height));
  image.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(mask.width) * scale)));
  image.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(mask.height) * scale)));
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
  // Pixels per cell along each axis, so the cells cover the picture exactly.
  const float sx = static_cast<float>(image.width) / static_cast<float>(mask.width);
  const float sy = static_cast<float>(image.height) / static_cast<float>(mask.height);
  for (int py = 0; py < image.height; ++py) {
    const float v = (static_cast<float>(py) + 0.5f) / sy;  // cells from the north edge
    const int row = std::min(static_cast<int>(v), mask.height - 1);
    const int z = mask.height - 1 - row;
    const float toNorth = (v - static_cast<float>(row)) * sy;
    const float toSouth = sy - toNorth;
    for (int px = 0; px < image.width; ++px) {
      const float u = (static_cast<float>(px) + 0.5f) / sx;  // cells from the west edge
      const int x = std::min(static_cast<int>(u), mask.width - 1);
      if (!mask.Driven(x, z)) {
        image.Put(px, py, CLEAR);
        continue;
      }
      const float toWest = (u - static_cast<float>(x)) * sx;
      const float toEast = sx - toWest;
      const bool north = toNorth < OUTLINE_WIDTH, south = toSouth < OUTLINE_WIDTH;
      const bool west = toWest < OUTLINE_WIDTH, east = toEast < OUTLINE_WIDTH;
      const int sides = EdgeSides(mask, x, z);
      // A side on the edge, or the corner of an inside bend, where only the diagonal cell is off.
      const bool outline =
          (north && (sides & NORTH)) || (south && (sides & SOUTH)) || (west && (sides & WEST)) ||
          (east && (sides & EAST)) || (north && west && !mask.Driven(x - 1, z + 1)) ||
          (north && east && !mask.Driven(x + 1, z + 1)) || (south && west && !mask.Driven(x - 1, z - 1)) ||
          (south && east && !mask.Driven(x + 1, z - 1));
      if (outline) {
        image.Put(px, py, OUTLINE);
      } else if (goal && InsideGoal(*goal, u, static_cast<float>(mask.height) - v)) {
        image.Put(px, py, (x + z) % 2 == 0 ? GOAL_DARK : GOAL_LIGHT);
      } else {
        image.Put(px, py, FILL);
      }
    }
  }
  return image;
}

glm::vec2 CourseMapPicture::Place(const glm::vec3& world, int width, int height) {
  if (width <= 0 || height <= 0) return {0.5f, 0.5f};
  return {std::clamp(world.x / static_cast<float>(width), 0.0f, 1.0f),
          std::clamp(1.0f - world.z / static_cast<float>(height), 0.0f, 1.0f)};
}

}  // namespace game
