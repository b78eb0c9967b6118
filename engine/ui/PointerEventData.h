#pragma once

#include <glm/glm.hpp>

namespace engine {

class GameObject;

// One pointer (a finger or the mouse) as the handlers see it. Positions are window pixels.
struct PointerEventData {
  int pointerId = 0;
  glm::vec2 position{0};
  glm::vec2 delta{0};
  glm::vec2 pressPosition{0};
  glm::vec2 scrollDelta{0};
  GameObject* pointerPress = nullptr;  // what took the press
  GameObject* pointerDrag = nullptr;   // what takes the drag
  GameObject* pointerEnter = nullptr;  // what the pointer is over
  bool dragging = false;
  bool eligibleForClick = false;
  // Set by a handler that wants to hand the drag up to a parent (a button inside a scroll view).
  bool used = false;
};

}  // namespace engine
