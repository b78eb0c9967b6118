#pragma once

namespace engine {

class EventSystem;

// Feeds this frame's events of the input layer to the UI event system: pointers (mouse and each finger),
// the wheel, text, IME composition and the keys a text field uses. Positions arrive with a bottom-left
// origin and are flipped to the UI's top-left. Without the input layer in the build this does nothing.
class UIInputBridge {
 public:
  static void Pump(EventSystem& events, int screenHeight);
  // Wires a text field's request for the IME to the input layer.
  static void ConnectTextInput(EventSystem& events);
};

}  // namespace engine
