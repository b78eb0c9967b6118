/*
 * Derives the box's corners from the current position and half the size on each call, so a moved
 * object is tested at its new place.
 */
#include "game/course/BoxZone.h"

#include "engine/core/GameObject.h"

namespace game {

glm::vec3 BoxZone::Min() const {
  return transform().position() - size * 0.5f;
}
glm::vec3 BoxZone::Max() const {
  return transform().position() + size * 0.5f;
}

bool BoxZone::Contains(const glm::vec3& p) const {
  const glm::vec3 lo = Min();
  const glm::vec3 hi = Max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

}  // namespace game
