#include "engine/tween/Tween.h"

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Sequence Tween::Value(float from, float to, float duration, Ease ease, std::function<void(float)> apply) {
  float elapsed = 0.0f;
  // A duration of zero or less skips the loop, and with it the division, and goes straight to the
  // final apply.
  while (elapsed < duration) {
    apply(from + (to - from) * Evaluate(ease, elapsed / duration));
    co_await NextFrame();
    elapsed += Time::deltaTime();
  }
  apply(to);
}

// Every awaited tween is made in its own statement first: GCC 12 destroys the by-value arguments of a
// call written inside a co_await expression twice.
Sequence Tween::Vector(glm::vec2 from, glm::vec2 to, float duration, Ease ease,
                       std::function<void(glm::vec2)> apply) {
  Sequence step = Value(0.0f, 1.0f, duration, ease, [&](float k) { apply(from + (to - from) * k); });
  co_await step;
}

Sequence Tween::Move(RectTransform* target, glm::vec2 to, float duration, Ease ease) {
  Ref<RectTransform> ref(target);
  if (!ref) co_return;
  Sequence step = Vector(ref->anchoredPosition, to, duration, ease, [ref](glm::vec2 v) {
    if (ref) ref->anchoredPosition = v;
  });
  co_await step;
}

Sequence Tween::MoveX(RectTransform* target, float to, float duration, Ease ease) {
  Ref<RectTransform> ref(target);
  if (!ref) co_return;
  // Writes x alone, so something else can move y meanwhile.
  Sequence step = Value(ref->anchoredPosition.x, to, duration, ease, [ref](float v) {
    if (ref) ref->anchoredPosition.x = v;
  });
  co_await step;
}

Sequence Tween::Scale(RectTransform* target, glm::vec2 to, float duration, Ease ease) {
  Ref<RectTransform> ref(target);
  if (!ref) co_return;
  Sequence step = Vector(ref->scale(), to, duration, ease, [ref](glm::vec2 v) {
    if (ref) ref->setScale(v);
  });
  co_await step;
}

Sequence Tween::Fade(CanvasGroup* target, float to, float duration, Ease ease) {
  Ref<CanvasGroup> ref(target);
  if (!ref) co_return;
  Sequence step = Value(ref->alpha, to, duration, ease, [ref](float v) {
    if (ref) ref->alpha = v;
  });
  co_await step;
}

Sequence Tween::Fade(Graphic* target, float to, float duration, Ease ease) {
  Ref<Graphic> ref(target);
  if (!ref) co_return;
  Sequence step = Value(ref->color.w, to, duration, ease, [ref](float v) {
    if (ref) ref->color.w = v;
  });
  co_await step;
}

}  // namespace engine
