#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"

namespace game {

// A box on a model that nothing collides with: the mower's field test only reads its bounds.
class BoxCollider : public engine::Component {
 public:
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};

  // The world-axis-aligned box around the turned box.
  engine::Bounds bounds() const;
};

}  // namespace game
