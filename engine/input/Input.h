#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

// What the game asks about input, Unity style: Input::GetKeyDown(KeyCode::Escape). Reads the current
// InputSystem; without one (a headless tool), nothing is pressed.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom left.
  static glm::vec2 mousePosition();
  static glm::vec2 mouseScrollDelta();

  static int touchCount();
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  static bool GetGamepadButton(GamepadButton button, int gamepad = -1);
  static bool GetGamepadButtonDown(GamepadButton button, int gamepad = -1);
  static bool GetGamepadButtonUp(GamepadButton button, int gamepad = -1);
  static float GetGamepadAxis(GamepadAxis axis, int gamepad = -1);

  // This frame's events in order, for the UI event system.
  static const std::vector<InputEvent>& events();
  static bool hasFocus();
  static bool quitRequested();
};

}  // namespace engine
