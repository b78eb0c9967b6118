#include "engine/ui/UIInputBridge.h"

#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"

#ifdef MOWRACE_UI_HAS_INPUT
#include "engine/input/InputSystem.h"
#endif

namespace engine {

#ifdef MOWRACE_UI_HAS_INPUT

void UIInputBridge::Pump(EventSystem& events, int screenHeight) {
  InputSystem* input = InputSystem::Current();
  if (input == nullptr) return;
  auto flip = [screenHeight](glm::vec2 p) { return glm::vec2(p.x, static_cast<float>(screenHeight) - p.y); };
  for (const InputEvent& e : input->events()) {
    int id = static_cast<int>(e.pointerId);
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        // Only the primary mouse button presses UI, as a finger would.
        if (e.pointerKind == PointerKind::Touch || e.button == 0) events.PointerDown(id, flip(e.position));
        break;
      case InputEvent::Type::PointerMove:
        events.PointerMove(id, flip(e.position));
        break;
      case InputEvent::Type::PointerUp:
      case InputEvent::Type::PointerCancel:
        if (e.pointerKind == PointerKind::Touch || e.button == 0) events.PointerUp(id, flip(e.position));
        break;
      case InputEvent::Type::Wheel:
        events.Scroll(flip(e.position), e.delta);
        break;
      case InputEvent::Type::TextInput:
        events.TextInput(e.text);
        break;
      case InputEvent::Type::TextEditing:
        events.TextEditing(e.text);
        break;
      case InputEvent::Type::KeyDown:
        if (e.key == KeyCode::Backspace)
          events.Key(kUIKeyBackspace);
        else if (e.key == KeyCode::Return || e.key == KeyCode::KeypadEnter)
          events.Key(kUIKeyReturn);
        else if (e.key == KeyCode::Escape)
          events.Key(kUIKeyEscape);
        else if (e.key == KeyCode::Delete)
          events.Key(kUIKeyDelete);
        break;
      default:
        break;
    }
  }
}

void UIInputBridge::ConnectTextInput(EventSystem& events) {
  // The lambda captures nothing and asks for the InputSystem on each call, so it holds no pointer
  // that could go stale.
  events.onTextInputActive = [](bool active) {
    if (InputSystem* input = InputSystem::Current()) input->SetTextInputActive(active);
  };
}

#else

void UIInputBridge::Pump(EventSystem&, int) {}
void UIInputBridge::ConnectTextInput(EventSystem&) {}

#endif

}  // namespace engine
