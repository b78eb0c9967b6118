/*
 * Builds input events from a few arguments. Each factory starts from a default InputEvent and
 * fills in only the fields of its kind, so callers add extras such as delta or pressure
 * afterwards. Touch builds on Pointer.
 */
#include "engine/input/InputEvent.h"

namespace engine {

InputEvent InputEvent::Pointer(Type type, std::int64_t pointerId, glm::vec2 position, int button) {
  InputEvent e;
  e.type = type;
  e.pointerId = pointerId;
  // The kind follows from the id: -1 is the mouse, any other id a finger.
  e.pointerKind = pointerId == kMousePointerId ? PointerKind::Mouse : PointerKind::Touch;
  e.position = position;
  e.button = button;
  return e;
}

InputEvent InputEvent::Touch(Type type, std::int64_t fingerId, glm::vec2 position) {
  InputEvent e = Pointer(type, fingerId, position);
  // Set again so that a finger whose id happens to be -1 still counts as a touch.
  e.pointerKind = PointerKind::Touch;
  return e;
}

InputEvent InputEvent::Key(Type type, KeyCode key, std::uint16_t modifiers, bool repeat) {
  InputEvent e;
  e.type = type;
  e.key = key;
  e.modifiers = modifiers;
  e.repeat = repeat;
  return e;
}

InputEvent InputEvent::Text(Type type, std::string text) {
  InputEvent e;
  e.type = type;
  e.text = std::move(text);
  return e;
}

InputEvent InputEvent::Button(Type type, int gamepad, GamepadButton button) {
  InputEvent e;
  e.type = type;
  e.gamepad = gamepad;
  e.gamepadButton = button;
  return e;
}

InputEvent InputEvent::Axis(int gamepad, GamepadAxis axis, float value) {
  InputEvent e;
  e.type = Type::GamepadAxisMotion;
  e.gamepad = gamepad;
  e.gamepadAxis = axis;
  e.axisValue = value;
  return e;
}

InputEvent InputEvent::Window(Type type, glm::ivec2 size) {
  InputEvent e;
  e.type = type;
  e.size = size;
  return e;
}

}  // namespace engine
