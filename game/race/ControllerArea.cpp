/*
 * Passes each pointer callback, tagged with its kind, to the nearest ControllerPanel above this
 * object. It keeps no state of its own, and without such a panel the events are dropped.
 */
#include "game/race/ControllerArea.h"

#include "engine/core/GameObject.h"
#include "game/race/ControllerPanel.h"

namespace game {

ControllerPanel* ControllerArea::Panel() const {
  // The search starts at the parent, so a panel on this same object is not found. It runs again
  // for each event, so moving the control under another panel needs no rebinding.
  for (engine::Transform* t = transform().parent(); t != nullptr; t = t->parent())
    if (auto* panel = t->gameObject()->GetComponent<ControllerPanel>()) return panel;
  return nullptr;
}

void ControllerArea::OnPointerDown(engine::PointerEventData& e) {
  if (ControllerPanel* p = Panel()) p->Handle(ControllerPanel::Event::Down, e);
}
void ControllerArea::OnPointerUp(engine::PointerEventData& e) {
  if (ControllerPanel* p = Panel()) p->Handle(ControllerPanel::Event::Up, e);
}
void ControllerArea::OnPointerExit(engine::PointerEventData& e) {
  if (ControllerPanel* p = Panel()) p->Handle(ControllerPanel::Event::Exit, e);
}
void ControllerArea::OnBeginDrag(engine::PointerEventData& e) {
  if (ControllerPanel* p = Panel()) p->Handle(ControllerPanel::Event::BeginDrag, e);
}
void ControllerArea::OnDrag(engine::PointerEventData& e) {
  if (ControllerPanel* p = Panel()) p->Handle(ControllerPanel::Event::Drag, e);
}
void ControllerArea::OnEndDrag(engine::PointerEventData& e) {
  if (ControllerPanel* p = Panel()) p->Handle(ControllerPanel::Event::EndDrag, e);
}

}  // namespace game
