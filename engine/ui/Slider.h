#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

class RectTransform;

// A horizontal value slider: press or drag anywhere on it to set the value from the pointer's x; with
// the keys, ←/→ step it while it has the focus.
class Slider : public Selectable, public IDragHandler {
 public:
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  // How far one ←/→ moves the value; 0 is one whole number, or a tenth of the range.
  float keyStep = 0.0f;
  Signal<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float v);
  // Sets the value without calling the listeners (when a screen shows a stored setting).
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  bool Step(int direction) override;

 protected:
  void LateUpdate() override;

 private:
  float Clamp(float v) const;
  void SetFromPointer(const PointerEventData& e);
  float value_ = 0.0f;
};

}  // namespace engine
