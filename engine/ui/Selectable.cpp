#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  // Starts at the object itself and climbs. A group that ignores its parents ends the climb, but
  // its own flag is checked first.
  for (Transform* t = &gameObject()->transform(); t != nullptr; t = t->parent()) {
    if (auto* group = t->gameObject()->GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
      if (!group->interactable) return false;
      if (group->ignoreParentGroups) break;
    }
  }
  return true;
}

void Selectable::Awake() {
  FocusNavigator::Register(this);
  if (targetGraphic == nullptr) targetGraphic = gameObject()->GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& e) {
  if (pressed_) return;
  pressed_ = true;
  pressPointer_ = e.pointerId;
  restScale_ = transform().localScale();
  if (IsInteractable())
    transform().setLocalScale({restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
  ApplyState();
}

void Selectable::OnPointerUp(PointerEventData& e) {
  if (!pressed_ || e.pointerId != pressPointer_) return;
  pressed_ = false;
  // Restores the scale even if the control was disabled while held.
  transform().setLocalScale(restScale_);
  ApplyState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  hovered_ = true;
}
void Selectable::OnPointerExit(PointerEventData&) {
  hovered_ = false;
}

void Selectable::LateUpdate() {
  ApplyState();
}

void Selectable::ApplyState() {
  bool usable = IsInteractable();
  if (targetGraphic != nullptr) {
    targetGraphic->tint = !usable    ? disabledColor
                          : pressed_ ? pressedColor
                          : hovered_ ? highlightedColor
                                     : normalColor;
  }
}

}  // namespace engine
