#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

// An axis-aligned box laid across the track: a checkpoint or the goal line. The box is centred on its
// object's world position; `size` is its full extent along the world axes.
class BoxZone : public engine::Component {
 public:
  glm::vec3 size{1.0f};

  glm::vec3 Min() const;
  glm::vec3 Max() const;
  // Inside or on the surface.
  bool Contains(const glm::vec3& point) const;
};

}  // namespace game
