#include "engine/ui/NarrowRect.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIRoot.h"

namespace engine {

void NarrowRect::Awake() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) {
    next_ = rt->layoutHook;
    rt->layoutHook = this;
  }
}

void NarrowRect::OnDestroy() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>(); rt != nullptr && rt->layoutHook == this)
    rt->layoutHook = next_;
  next_ = nullptr;
}

NarrowRect::Place NarrowRect::Swap(RectTransform& rect, const Place& place) {
  Place before;
  auto swap = [](glm::vec2& field, const std::optional<glm::vec2>& value, std::optional<glm::vec2>& old) {
    if (!value) return;
    old = field;
    field = *value;
  };
  swap(rect.anchorMin, place.anchorMin, before.anchorMin);
  swap(rect.anchorMax, place.anchorMax, before.anchorMax);
  swap(rect.pivot, place.pivot, before.pivot);
  swap(rect.anchoredPosition, place.anchoredPosition, before.anchoredPosition);
  swap(rect.sizeDelta, place.sizeDelta, before.sizeDelta);
  return before;
}

float NarrowRect::AdjustLayout(RectTransform& rect, const PixelRect& parent, float parentScale) {
  const UIRoot* root = UIRoot::Find();
  const bool narrowNow = root != nullptr && IsNarrowScreen(root->screenSize(), belowAspect);
  if (narrowNow != isNarrow_) {
    if (narrowNow)
      wide_ = Swap(rect, narrow);
    else
      Swap(rect, wide_);
    isNarrow_ = narrowNow;
  }
  return next_ != nullptr ? next_->AdjustLayout(rect, parent, parentScale) : 1.0f;
}

}  // namespace engine
