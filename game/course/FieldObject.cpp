/*
 * Ties a patch to its grid cell: CalculateIndex rounds down, so -0.5 gives -1, and OnDestroy has
 * the stage drop its pointer.
 */
#include "game/course/FieldObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/course/Stage.h"

namespace game {

void FieldObject::CalculateIndex() {
  const glm::vec3 p = transform().position();
  tileX = static_cast<int>(std::floor(p.x));
  tileY = static_cast<int>(std::floor(p.z));
}

void FieldObject::OnDestroy() {
  if (stage_ != nullptr) stage_->Forget(this);
  stage_ = nullptr;
}

}  // namespace game
