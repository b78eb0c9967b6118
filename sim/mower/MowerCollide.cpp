#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "sim/mower/MowerMotion.h"

namespace sim {

namespace {

// The world-aligned box around the body box as the body is turned, steering yaw included: each world
// axis gets the box's three edges projected onto it.
inline glm::vec3 BoundsOf(const glm::quat& rotation, const glm::quat& bodyRotation, const glm::vec3& size) {
  const glm::mat3 m = glm::mat3_cast(rotation * bodyRotation);
  return glm::abs(m[0]) * size.x + glm::abs(m[1]) * size.y + glm::abs(m[2]) * size.z;
}

}  // namespace

glm::vec3 MowerMotion::GetBoundsSize() const {
  return BoundsOf(rotation, bodyRotation, colliderSize);
}

void MowerMotion::Collide() {
  MowerField* grid = field;
  if (grid == nullptr) return;

  // Worked out in place, so that the height the footprint never reads is left out.
  const glm::vec3 h = BoundsOf(rotation, bodyRotation, colliderSize) * 0.5f;
  const glm::vec3 p = position;
  const glm::mat3 axes = glm::mat3_cast(rotation);
  const glm::vec3 r = axes[0];
  const glm::vec3 f = axes[2];
  float x1, x2, z1, z2;
  if (std::abs(r.z) > std::abs(f.z)) {
    x1 = (p + f * h.x).x;
    x2 = (p - f * h.x).x;
    z1 = (p + r * h.z).z;
    z2 = (p - r * h.z).z;
  } else {
    x1 = (p + r * h.x).x;
    x2 = (p - r * h.x).x;
    z1 = (p + f * h.z).z;
    z2 = (p - f * h.z).z;
  }
  // Truncation toward zero, not floor: a corner just outside the grid's low edge lands on row or
  // column 0, so the first row and column stand in for the strip outside them.
  const int ix1 = static_cast<int>(x1);
  const int ix2 = static_cast<int>(x2);
  const int iz1 = static_cast<int>(z1);
  const int iz2 = static_cast<int>(z2);
  const int minX = std::min(ix1, ix2);
  const int maxX = std::max(ix1, ix2);
  const int minZ = std::min(iz1, iz2);
  const int maxZ = std::max(iz1, iz2);

  touchObstacle = false;
  hitPos = glm::vec3(0.0f);
  for (int z = minZ; z <= maxZ; ++z) {
    for (int x = minX; x <= maxX; ++x) ExamineCell(x, z, *grid);
  }

  if (touchObstacle) {
    const glm::vec3 away = p - hitPos;
    const float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    // A mower right on a fence cell's centre has no way out along the line; send it back the way it came.
    pushDirection = length > 1e-6f ? away / length : -f;
    // The mower slides off the fence: the part of its motion that runs into the fence is lost, the part
    // along it is kept, so a head-on hit stops it and a glancing one carries it on along the fence. It
    // keeps its heading; the throw out to 1.5 units leaves it clear of the cell at any heading.
    const float into = glm::dot(speed < 0.0f ? -f : f, pushDirection);
    if (into < 0.0f) speed *= std::sqrt(std::max(0.0f, 1.0f - into * into));
  }
}

void MowerMotion::ExamineCell(int x, int z, MowerField& grid) {
  const FieldCell cell = grid.CellAt(x, z);
  switch (cell.kind) {
    case CellKind::Ground:
      regist *= lawnMowerData.REGIST_GROUND;
      status_ |= STATUS_GROUND;
      OnGround();
      return;
    case CellKind::Grass:
      OnSurface();
      if (cell.active) {
        grid.Cut(x, z);
        OnGrassCut();
        regist *= lawnMowerData.GRASS_BRAKE_COEFF;
      }
      return;
    case CellKind::Obstacle:
      OnSurface();
      touchObstacle = true;
      hitPos = grid.ObstacleCentre(x, z);
      return;
    case CellKind::BoostGrass:
      if (isAccel) return;
      OnSurface();
      if (cell.active) DoBoost();
      return;
    case CellKind::EnergyGrass:
      OnSurface();
      if (cell.active && !isStop) boostGrassCount = boostGrassMax;
      return;
    case CellKind::Other:
      return;
  }
}

}  // namespace sim
