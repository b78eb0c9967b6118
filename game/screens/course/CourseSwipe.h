#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

// A touch surface behind the course card: a sideways flick steps the carousel as the arrows do. A
// flick to the left (the card pushed away to the left) brings the next course, to the right the previous.
class CourseSwipe : public engine::Component,
                    public engine::IBeginDragHandler,
                    public engine::IDragHandler,
                    public engine::IEndDragHandler {
 public:
  // Share of the surface's width a flick must travel, and how much more sideways than upright it must be.
  static constexpr float MIN_TRAVEL = 0.06f;
  static constexpr float MIN_SLOPE = 1.5f;

  // +1 for the next course, -1 for the previous one.
  std::function<void(int direction)> onSwipe;

  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData&) override {}
  void OnEndDrag(engine::PointerEventData& e) override;
};

}  // namespace game
