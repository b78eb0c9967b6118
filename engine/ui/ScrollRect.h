#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Signal.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class RectTransform;

// A scroll view: the content (anchored and pivoted at its top-left) moves inside the viewport when
// dragged, keeps gliding after release and slows down, and follows the mouse wheel. It never scrolls
// past the content's edges.
class ScrollRect : public Component,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  // Fraction of the speed left after one second of gliding.
  float decelerationRate = 0.135f;
  // Canvas units per wheel notch.
  float scrollSensitivity = 60.0f;
  Signal<glm::vec2> onValueChanged;

  glm::vec2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0, 0}; }
  // 0 at the top (left), 1 at the bottom (right).
  glm::vec2 normalizedPosition() const;
  void setNormalizedPosition(glm::vec2 p);
  // Moves the content the least that shows all of `target` (window pixels, y down), as far as the content
  // reaches: the list follows the control the keys have focused.
  void ScrollIntoView(const PixelRect& target);
  // Moves the content one viewport length along the scroll axis: +1 shows what is further down (right).
  // Returns how far the content moved on the screen, in window pixels, signed like `direction`.
  float Page(int direction);
  // The scroll rect whose content holds `object`, or null.
  static ScrollRect* Around(const GameObject* object);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void LateUpdate() override;

 private:
  glm::vec2 Range() const;
  const RectTransform* View() const;
  void MoveTo(glm::vec2 position);
  float UnitsPerPixel() const;

  glm::vec2 velocity_{0};
  bool dragging_ = false;
  glm::vec2 dragStartContent_{0};
  glm::vec2 dragStartPointer_{0};
  glm::vec2 lastPosition_{0};
  double lastDragTime_ = 0;
};

}  // namespace engine
