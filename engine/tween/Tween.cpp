#include "engine/tween/Tween.h"

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Sequence Tween::Value(float from, float to, float duration, Ease ease, std::function<void(float)> apply) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    apply(from + (to - from) * Evaluate(ease, elapsed / duration));
    co_await NextFrame();
    elapsed += Time::deltaTime();
  }
  apply(to);
}

Sequence Tween::Vector(glm::vec2 from, glm::vec2 to, float duration, Ease ease, std::function<void(glm::vec2)> apply) {
  co_await Value(0.0f, 1.0f, duration, ease, [&](float k) { apply(from + (to - from) * k); });
}

Sequence Tween::Move(RectTransform* target, glm::vec2 to, float duration, Ease ease) {
  Ref<RectTransform> ref(target);
  if (!ref) co_return;
  co_await Vector(ref->anchoredPosition, to, duration, ease, [ref](glm::vec2 v) {
    if (ref) ref->anchoredPosition = v;
  });
}

Sequence Tween::MoveX(RectTransform* target, float to, float duration, Ease ease) {
  Ref<RectTransform> ref(target);
  if (!ref) co_return;
  co_await Value(ref->anchoredPosition.x, to, duration, ease, [ref](float v) {
    if (ref) ref->anchoredPosition.x = v;
  });
}

Sequence Tween::Scale(RectTransform* target, glm::vec2 to, float duration, Ease ease) {
  Ref<RectTransform> ref(target);
  if (!ref) co_return;
  co_await Vector(ref->scale(), to, duration, ease, [ref](glm::vec2 v) {
    if (ref) ref->setScale(v);
  });
}

Sequence Tween::Fade(CanvasGroup* target, float to, float duration, Ease ease) {
  Ref<CanvasGroup> ref(target);
  if (!ref) co_return;
  co_await Value(ref->alpha, to, duration, ease, [ref](float v) {
    if (ref) ref->alpha = v;
  });
}

Sequence Tween::Fade(Graphic* target, float to, float duration, Ease ease) {
  Ref<Graphic> ref(target);
  if (!ref) co_return;
  co_await Value(ref->color.w, to, duration, ease, [ref](float v) {
    if (ref) ref->color.w = v;
  });
}

}  // namespace engine
