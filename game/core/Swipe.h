#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

// A touch surface that reads a horizontal drag: the garage turns the mower by `angle`.
class Swipe : public engine::Component,
              public engine::IPointerDownHandler,
              public engine::IPointerUpHandler,
              public engine::IPointerExitHandler,
              public engine::IBeginDragHandler,
              public engine::IDragHandler,
              public engine::IEndDragHandler {
 public:
  float angle() const { return angle_; }
  bool isSwipe() const { return isSwipe_; }
  glm::vec2 startPosition{0};

  void OnPointerDown(engine::PointerEventData&) override { Reset(); }
  void OnPointerUp(engine::PointerEventData&) override { Reset(); }
  void OnPointerExit(engine::PointerEventData&) override { Reset(); }
  void OnEndDrag(engine::PointerEventData&) override { Reset(); }
  void OnBeginDrag(engine::PointerEventData& e) override {
    isSwipe_ = true;
    startPosition = e.position;
    angle_ = 0;
  }
  // Measured from the start, not added up: from x 300 to 340 gives 40, then back to 290 gives -10.
  void OnDrag(engine::PointerEventData& e) override { angle_ = e.position.x - startPosition.x; }

 private:
  void Reset() {
    angle_ = 0;
    isSwipe_ = false;
  }
  float angle_ = 0;
  bool isSwipe_ = false;
};

}  // namespace game
