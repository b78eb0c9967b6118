/*
 * Runs onClick if the button is interactable, then OnClicked even if it is not; an inactive or
 * disabled button does neither.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled()) return;
  if (IsInteractable()) onClick.Invoke();
  OnClicked();
}

}  // namespace engine
