#pragma once

#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/input/KeyCode.h"

namespace engine {

// The mouse is one pointer with this id whatever button is pressed; each touch finger has its own id.
constexpr std::int64_t kMousePointerId = -1;

enum class PointerKind { Mouse, Touch };

// Buttons and axes of an SDL game controller, in SDL's numbering (Xbox layout names).
enum class GamepadButton : int {
  A = SDL_CONTROLLER_BUTTON_A,
  B = SDL_CONTROLLER_BUTTON_B,
  X = SDL_CONTROLLER_BUTTON_X,
  Y = SDL_CONTROLLER_BUTTON_Y,
  Back = SDL_CONTROLLER_BUTTON_BACK,
  Guide = SDL_CONTROLLER_BUTTON_GUIDE,
  Start = SDL_CONTROLLER_BUTTON_START,
  LeftStick = SDL_CONTROLLER_BUTTON_LEFTSTICK,
  RightStick = SDL_CONTROLLER_BUTTON_RIGHTSTICK,
  LeftShoulder = SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
  RightShoulder = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
  DpadUp = SDL_CONTROLLER_BUTTON_DPAD_UP,
  DpadDown = SDL_CONTROLLER_BUTTON_DPAD_DOWN,
  DpadLeft = SDL_CONTROLLER_BUTTON_DPAD_LEFT,
  DpadRight = SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
  Count = SDL_CONTROLLER_BUTTON_MAX,
};

// Sticks run -1..1 with +x right and +y up; triggers run 0..1.
enum class GamepadAxis : int {
  LeftX = SDL_CONTROLLER_AXIS_LEFTX,
  LeftY = SDL_CONTROLLER_AXIS_LEFTY,
  RightX = SDL_CONTROLLER_AXIS_RIGHTX,
  RightY = SDL_CONTROLLER_AXIS_RIGHTY,
  LeftTrigger = SDL_CONTROLLER_AXIS_TRIGGERLEFT,
  RightTrigger = SDL_CONTROLLER_AXIS_TRIGGERRIGHT,
  Count = SDL_CONTROLLER_AXIS_MAX,
};

// One thing the player did, in the order it happened. Positions are screen pixels with the origin at the
// bottom left and y up, like camera screen points and the 2D layer. Only the fields of the event's kind
// are meaningful.
struct InputEvent {
  enum class Type {
    PointerDown,
    PointerUp,
    PointerMove,
    PointerCancel,
    Wheel,
    KeyDown,
    KeyUp,
    TextInput,    // committed text (typed, or confirmed in the IME)
    TextEditing,  // the IME's composition, not yet committed
    GamepadConnected,
    GamepadDisconnected,
    GamepadButtonDown,
    GamepadButtonUp,
    GamepadAxisMotion,
    FocusGained,
    FocusLost,
    Resized,
    QuitRequested,
  };

  Type type = Type::PointerMove;

  std::int64_t pointerId = kMousePointerId;
  PointerKind pointerKind = PointerKind::Mouse;
  int button = 0;  // mouse: 0 left, 1 right, 2 middle
  glm::vec2 position{0.0f};
  glm::vec2 delta{0.0f};  // movement, or the wheel's scroll
  float pressure = 1.0f;

  KeyCode key = KeyCode::None;
  std::uint16_t modifiers = 0;
  bool repeat = false;  // a held key's auto-repeat

  std::string text;  // UTF-8
  int editStart = 0;
  int editLength = 0;

  int gamepad = -1;  // stays the same while the pad is connected
  GamepadButton gamepadButton = GamepadButton::A;
  GamepadAxis gamepadAxis = GamepadAxis::LeftX;
  float axisValue = 0.0f;

  glm::ivec2 size{0};  // Resized: the new drawable size in pixels

  static InputEvent Pointer(Type type, std::int64_t pointerId, glm::vec2 position, int button = 0);
  static InputEvent Touch(Type type, std::int64_t fingerId, glm::vec2 position);
  static InputEvent Key(Type type, KeyCode key, std::uint16_t modifiers = 0, bool repeat = false);
  static InputEvent Text(Type type, std::string text);
  static InputEvent Button(Type type, int gamepad, GamepadButton button);
  static InputEvent Axis(int gamepad, GamepadAxis axis, float value);
  static InputEvent Window(Type type, glm::ivec2 size = {0, 0});
};

}  // namespace engine
