#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// Base of the controls: interactable, and a shade of its target graphic for normal, pressed and
// disabled, plus a small squash while held, which is how a casual game's buttons feel under a thumb.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  bool interactable = true;
  Graphic* targetGraphic = nullptr;
  glm::vec4 normalColor{1.0f};
  glm::vec4 highlightedColor{1.0f};
  glm::vec4 pressedColor{0.85f, 0.85f, 0.85f, 1.0f};
  glm::vec4 disabledColor{0.72f, 0.72f, 0.72f, 0.6f};
  float pressedScale = 0.94f;
  // Reached by the arrow keys and the d-pad (FocusNavigator); the race's pause button is not, since
  // the arrows steer there.
  bool navigable = true;
  // Pressed by Esc and gamepad B: a dialog's close, cancel or back button.
  bool cancel = false;
  // Where the keys start on its screen (the main action), instead of the screen's first control.
  bool firstFocus = false;

  // interactable, and no canvas group above switches interaction off.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  // ←/→ on a focused control that holds a value along that axis (a slider) change the value instead of
  // moving the focus: -1 is left, +1 right. True when the control took the key.
  virtual bool Step(int direction) {
    (void)direction;
    return false;
  }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;

 protected:
  void Awake() override;
  void LateUpdate() override;
  void ApplyState();

 private:
  bool pressed_ = false;
  bool hovered_ = false;
  int pressPointer_ = 0;
  glm::vec3 restScale_{1.0f};
};

}  // namespace engine
