#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

class Engine;
class InputSystem;

// Where events come from: the SDL pump in a windowed run; nothing headless, where tests enqueue events.
class InputEventSource {
 public:
  virtual ~InputEventSource() = default;
  // Enqueues everything that happened since the last call.
  virtual void Poll(InputSystem& input) = 0;
  // Shows or hides the on-screen keyboard / IME, placed near `rect` (screen pixels, origin bottom left).
  virtual void SetTextInput(bool active, const glm::vec4& rect) = 0;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  std::int64_t fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};  // since the last frame
  TouchPhase phase = TouchPhase::Began;
};

// The state behind the Input facade, updated once per frame from the queued events, and the list of this
// frame's events for the UI event system. "Down" and "up" hold for the frame in which they happened;
// "held" from the down to the up. Losing the window focus lets go of everything held, so a key released
// in another window does not stay pressed.
class InputSystem {
 public:
  InputSystem();
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The most recent live input system, or null (then Input answers "nothing pressed").
  static InputSystem* Current();

  void SetSource(InputEventSource* source) { source_ = source; }
  // Updates at the start of every engine frame (the engine's before-frame phase) until destroyed.
  void AttachTo(Engine& engine);

  // Queues an event for the next Update; tests use this in place of a device.
  void Enqueue(InputEvent event);
  // Starts a new input frame: forgets last frame's downs and ups, polls the source and applies the queue.
  void Update();

  // This frame's events, in order.
  const std::vector<InputEvent>& events() const { return frameEvents_; }

  bool GetKey(KeyCode key) const;
  bool GetKeyDown(KeyCode key) const;
  bool GetKeyUp(KeyCode key) const;
  bool anyKey() const { return !heldKeys_.empty() || mouseHeld_ != 0; }
  bool anyKeyDown() const { return !downKeys_.empty() || mouseDown_ != 0; }

  bool GetMouseButton(int button) const { return Bit(mouseHeld_, button); }
  bool GetMouseButtonDown(int button) const { return Bit(mouseDown_, button); }
  bool GetMouseButtonUp(int button) const { return Bit(mouseUp_, button); }
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseScrollDelta() const { return scroll_; }

  // Fingers on the screen this frame, including those that lifted during it (phase Ended).
  const std::vector<Touch>& touches() const { return touches_; }

  // `gamepad` -1 means any connected pad.
  bool GetGamepadButton(GamepadButton button, int gamepad = -1) const;
  bool GetGamepadButtonDown(GamepadButton button, int gamepad = -1) const;
  bool GetGamepadButtonUp(GamepadButton button, int gamepad = -1) const;
  // With -1, the value of largest magnitude among the pads.
  float GetGamepadAxis(GamepadAxis axis, int gamepad = -1) const;
  std::vector<int> connectedGamepads() const;

  bool hasFocus() const { return focused_; }
  bool quitRequested() const { return quitRequested_; }
  void ClearQuitRequest() { quitRequested_ = false; }

  void SetTextInputActive(bool active, const glm::vec4& rect = glm::vec4(0.0f));
  bool textInputActive() const { return textInput_; }
  // The IME's current composition (empty when nothing is being composed).
  const std::string& compositionText() const { return composition_; }

 private:
  struct Gamepad {
    int id = -1;
    std::uint32_t held = 0, down = 0, up = 0;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
  };

  static bool Bit(std::uint32_t bits, int index) {
    return index >= 0 && index < 32 && ((bits >> index) & 1u) != 0;
  }
  void Apply(const InputEvent& e);
  void ApplyTouch(const InputEvent& e);
  void ReleaseEverything();
  Gamepad* FindPad(int id);
  template <typename F>
  bool AnyPad(int gamepad, F test) const;

  InputEventSource* source_ = nullptr;
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> frameEvents_;
  std::vector<KeyCode> heldKeys_, downKeys_, upKeys_;
  std::uint32_t mouseHeld_ = 0, mouseDown_ = 0, mouseUp_ = 0;
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 scroll_{0.0f};
  std::vector<Touch> touches_;
  std::vector<Gamepad> gamepads_;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool textInput_ = false;
  std::string composition_;
  std::shared_ptr<InputSystem*> self_;
  InputSystem* previous_ = nullptr;
};

}  // namespace engine
