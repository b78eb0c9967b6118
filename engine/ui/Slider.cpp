#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

float Slider::Clamp(float v) const {
  // Ordering the bounds allows a reversed range, since std::clamp needs low before high.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
}

void Slider::setValue(float v) {
  float next = Clamp(v);
  // With wholeNumbers, dragging within one step calls no listeners.
  if (next == value_) return;
  value_ = next;
  onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
  return maxValue == minValue ? 0.0f : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetFromPointer(const PointerEventData& e) {
  if (!IsInteractable()) return;
  auto* rt = gameObject()->GetComponent<RectTransform>();
  if (rt == nullptr || rt->screenRect().w <= 0) return;
  float t = std::clamp((e.position.x - rt->screenRect().x) / rt->screenRect().w, 0.0f, 1.0f);
  // For 0 to 10, a pointer a quarter along gives 2.5, which wholeNumbers rounds to 3.
  setValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  SetFromPointer(e);
}

bool Slider::Step(int direction) {
  if (!IsInteractable()) return false;
  const float step = keyStep > 0.0f ? keyStep : wholeNumbers ? 1.0f : (maxValue - minValue) / 10.0f;
  setValue(value_ + static_cast<float>(direction) * step);
  // At an end the key is still the slider's: the focus does not slip off sideways.
  return true;
}

void Slider::LateUpdate() {
  Selectable::LateUpdate();
  float t = normalizedValue();
  if (fillRect != nullptr) {
    fillRect->anchorMin = {0, 0};
    fillRect->anchorMax = {t, 1};
  }
  if (handleRect != nullptr) {
    handleRect->anchorMin = {t, 0.5f};
    handleRect->anchorMax = {t, 0.5f};
  }
}

}  // namespace engine
