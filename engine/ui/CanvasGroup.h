#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades and locks a whole subtree: alpha multiplies into every graphic below, interactable switches off
// every control below, and blocksRaycasts false lets touches pass through to what lies underneath.
class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

}  // namespace engine
