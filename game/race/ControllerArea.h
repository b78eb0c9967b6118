#pragma once

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

class ControllerPanel;

// Sits on each of the three controls and hands the pointer events it receives to the panel, so a thumb
// leaving one area is seen by that area even when it slides straight onto the other.
class ControllerArea : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerExitHandler,
                       public engine::IBeginDragHandler,
                       public engine::IDragHandler,
                       public engine::IEndDragHandler {
 public:
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;

 private:
  ControllerPanel* Panel() const;
};

}  // namespace game
