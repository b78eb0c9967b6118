/*
 * Computes a model box's world bounds; the size is halved because Bounds takes half-extents.
 */
#include "game/looks/BoxCollider.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace game {

engine::Bounds BoxCollider::bounds() const {
  const engine::Bounds local{center, size * 0.5f};
  return local.Transformed(transform().localToWorldMatrix());
}

}  // namespace game
