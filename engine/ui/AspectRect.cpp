#include "engine/ui/AspectRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace engine {

AspectRect::Place AspectRect::PlaceOf(const RectTransform& rect) {
  return {rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
}

bool AspectRect::IsNarrow(glm::ivec2 screen) const {
  return screen.y > 0 && static_cast<float>(screen.x) < belowAspect * static_cast<float>(screen.y);
}

void AspectRect::Awake() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->layoutHook = this;
}

void AspectRect::OnDestroy() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>(); rt != nullptr && rt->layoutHook == this)
    rt->layoutHook = nullptr;
}

float AspectRect::AdjustLayout(RectTransform& rect, const PixelRect&, float) {
  const UIRoot* root = UIRoot::Find();
  const int shape = root != nullptr && IsNarrow(root->screenSize()) ? 1 : 0;
  if (shape == applied_) return 1.0f;
  if (applied_ >= 0) (applied_ == 0 ? wide : narrow) = PlaceOf(rect);
  const Place& place = shape == 1 ? narrow : wide;
  rect.anchorMin = place.anchorMin;
  rect.anchorMax = place.anchorMax;
  rect.pivot = place.pivot;
  rect.anchoredPosition = place.anchoredPosition;
  rect.sizeDelta = place.sizeDelta;
  applied_ = shape;
  return 1.0f;
}

}  // namespace engine
