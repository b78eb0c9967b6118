/*
 * Gives game code static access to whichever InputSystem is current. Queries look the system up
 * anew and forward to it, so no input state is kept here. With no current system they report idle
 * input: nothing pressed, zero vectors and axes, and empty lists.
 */
#include "engine/input/Input.h"

#include <stdexcept>

namespace engine {
namespace {
const InputSystem* System() {
  return InputSystem::Current();
}

// The list getters return references, so their fallback must outlive the call; a static empty
// vector does.
const std::vector<Touch>& NoTouches() {
  static const std::vector<Touch> none;
  return none;
}
const std::vector<InputEvent>& NoEvents() {
  static const std::vector<InputEvent> none;
  return none;
}
}  // namespace

bool Input::GetKey(KeyCode key) {
  return System() && System()->GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) {
  return System() && System()->GetKeyDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
  return System() && System()->GetKeyUp(key);
}
bool Input::anyKey() {
  return System() && System()->anyKey();
}
bool Input::anyKeyDown() {
  return System() && System()->anyKeyDown();
}

bool Input::GetMouseButton(int button) {
  return System() && System()->GetMouseButton(button);
}
bool Input::GetMouseButtonDown(int button) {
  return System() && System()->GetMouseButtonDown(button);
}
bool Input::GetMouseButtonUp(int button) {
  return System() && System()->GetMouseButtonUp(button);
}
glm::vec2 Input::mousePosition() {
  // Callers cannot tell this fallback from a pointer that really is at 0, 0.
  return System() ? System()->mousePosition() : glm::vec2(0.0f);
}
glm::vec2 Input::mouseScrollDelta() {
  return System() ? System()->mouseScrollDelta() : glm::vec2(0.0f);
}

int Input::touchCount() {
  return static_cast<int>(touches().size());
}
const std::vector<Touch>& Input::touches() {
  return System() ? System()->touches() : NoTouches();
}
Touch Input::GetTouch(int index) {
  const auto& all = touches();
  // With two touches, only 0 and 1 pass. Without a system the list is empty, so every index
  // throws.
  if (index < 0 || index >= static_cast<int>(all.size())) throw std::out_of_range("no touch at that index");
  return all[static_cast<std::size_t>(index)];
}

bool Input::GetGamepadButton(GamepadButton button, int gamepad) {
  return System() && System()->GetGamepadButton(button, gamepad);
}
bool Input::GetGamepadButtonDown(GamepadButton button, int gamepad) {
  return System() && System()->GetGamepadButtonDown(button, gamepad);
}
bool Input::GetGamepadButtonUp(GamepadButton button, int gamepad) {
  return System() && System()->GetGamepadButtonUp(button, gamepad);
}
float Input::GetGamepadAxis(GamepadAxis axis, int gamepad) {
  return System() ? System()->GetGamepadAxis(axis, gamepad) : 0.0f;
}

const std::vector<InputEvent>& Input::events() {
  return System() ? System()->events() : NoEvents();
}
bool Input::hasFocus() {
  // The one query here that answers true without a system, so code that halts on lost focus keeps
  // running then.
  return !System() || System()->hasFocus();
}
bool Input::quitRequested() {
  return System() && System()->quitRequested();
}

}  // namespace engine
