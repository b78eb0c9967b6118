#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace engine {

// A control that calls onClick when a press is released over it, if it is interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<> onClick;

  void OnPointerClick(PointerEventData& e) override;

 protected:
  // After the standard handling; derived buttons add their own (sound, double-press lock).
  virtual void OnClicked() {}
};

}  // namespace engine
