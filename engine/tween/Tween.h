#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Sequence.h"
#include "engine/tween/Ease.h"

namespace engine {

class CanvasGroup;
class Graphic;
class RectTransform;

// Tweens are sequences: start one on the component that owns the motion (host->StartSequence(...)) or
// co_await it inside a longer sequence. They advance with scaled frame time, so a paused race holds
// them, end exactly on the target value, and stop quietly when their target is destroyed.
class Tween {
 public:
  // Calls `apply` with eased values from `from` to `to` each frame, `to` last.
  static Sequence Value(float from, float to, float duration, Ease ease, std::function<void(float)> apply);
  static Sequence Vector(glm::vec2 from, glm::vec2 to, float duration, Ease ease,
                         std::function<void(glm::vec2)> apply);
  static Sequence Move(RectTransform* target, glm::vec2 to, float duration, Ease ease);
  static Sequence MoveX(RectTransform* target, float to, float duration, Ease ease);
  static Sequence Scale(RectTransform* target, glm::vec2 to, float duration, Ease ease);
  static Sequence Fade(CanvasGroup* target, float to, float duration, Ease ease);
  static Sequence Fade(Graphic* target, float to, float duration, Ease ease);
};

}  // namespace engine
