/*
 * Turns a queue of input events into state that can be asked about for one frame. Enqueue collects
 * events in a pending buffer; Update clears last frame's edges, lets the source add its events,
 * swaps the buffers and applies the events one by one in order. The queries then read the result,
 * which holds until the next Update. Live systems form a stack through a file-wide pointer, so the
 * newest one answers Current.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {
namespace {
InputSystem* current = nullptr;

bool Contains(const std::vector<KeyCode>& keys, KeyCode key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// An index outside 0..31 gives an empty mask, since shifting a 32-bit value that far is undefined.
// Mask(2) is 4 and Mask(32) is 0, so an out-of-range button changes no bits.
std::uint32_t Mask(int index) {
  return index >= 0 && index < 32 ? (1u << index) : 0u;
}
}  // namespace

// Remembers the system that was current before, so that destroying this one puts it back. The
// shared pointer to this is what the hook from AttachTo watches.
InputSystem::InputSystem() : self_(std::make_shared<InputSystem*>(this)), previous_(current) {
  current = this;
}

InputSystem::~InputSystem() {
  if (current == this) current = previous_;
}

InputSystem* InputSystem::Current() {
  return current;
}

void InputSystem::AttachTo(Engine& engine) {
  // The engine keeps its hooks for its whole life; the weak link lets this system go first.
  std::weak_ptr<InputSystem*> link = self_;
  engine.AddHook(Engine::HookPhase::BeforeFrame, [link] {
    // The lock fails once the system and its self_ are gone, and the hook then does nothing.
    if (auto self = link.lock()) (*self)->Update();
  });
}

void InputSystem::Enqueue(InputEvent event) {
  pending_.push_back(std::move(event));
}

// The order matters: the per-frame state is cleared first, then new events are gathered and
// applied. Clearing after the poll would wipe the downs and ups that this frame has to report.
void InputSystem::Update() {
  downKeys_.clear();
  upKeys_.clear();
  mouseDown_ = mouseUp_ = 0;
  scroll_ = glm::vec2(0.0f);
  // A lifted or cancelled finger stays in the list for the rest of its frame so that callers can
  // see the end, and leaves here at the start of the next one.
  std::erase_if(touches_, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  // A finger that sends no event this frame is left as Stationary with no movement; ApplyTouch
  // overrides this for the others.
  for (Touch& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = glm::vec2(0.0f);
  }
  for (Gamepad& pad : gamepads_) pad.down = pad.up = 0;

  if (source_ != nullptr) source_->Poll(*this);
  // Swap rather than copy: the two buffers keep their capacity, so a steady frame allocates nothing.
  frameEvents_.clear();
  frameEvents_.swap(pending_);
  // A key pressed and released within one frame ends up in both downKeys_ and upKeys_ but not in
  // heldKeys_, so a quick tap is still noticed.
  for (const InputEvent& e : frameEvents_) Apply(e);
}

void InputSystem::Apply(const InputEvent& e) {
  using T = InputEvent::Type;
  switch (e.type) {
    case T::PointerDown:
    case T::PointerUp:
    case T::PointerMove:
    case T::PointerCancel:
      if (e.pointerKind == PointerKind::Touch) {
        ApplyTouch(e);
        break;
      }
      mousePosition_ = e.position;
      // Only a real change of state sets an edge bit: a second down for a held button, or an up
      // for one that is not held, leaves the masks alone.
      if (e.type == T::PointerDown && !Bit(mouseHeld_, e.button)) {
        mouseHeld_ |= Mask(e.button);
        mouseDown_ |= Mask(e.button);
      } else if ((e.type == T::PointerUp || e.type == T::PointerCancel) && Bit(mouseHeld_, e.button)) {
        mouseHeld_ &= ~Mask(e.button);
        mouseUp_ |= Mask(e.button);
      }
      break;
    case T::Wheel:
      // Summed, because several wheel events can arrive in one frame.
      scroll_ += e.delta;
      break;
    case T::KeyDown:
      // Auto-repeat is for text fields; the key went down only once.
      if (!e.repeat && !Contains(heldKeys_, e.key)) {
        heldKeys_.push_back(e.key);
        downKeys_.push_back(e.key);
      }
      break;
    case T::KeyUp:
      // An up for a key that is not held is ignored. This covers a key already let go by
      // ReleaseEverything whose real release comes later.
      if (Contains(heldKeys_, e.key)) {
        std::erase(heldKeys_, e.key);
        upKeys_.push_back(e.key);
      }
      break;
    case T::TextInput:
      // Committed text replaces the composition, so nothing is left to show as being composed.
      composition_.clear();
      break;
    case T::TextEditing:
      composition_ = e.text;
      break;
    case T::GamepadConnected:
      if (FindPad(e.gamepad) == nullptr) gamepads_.push_back(Gamepad{e.gamepad});
      break;
    case T::GamepadDisconnected:
      std::erase_if(gamepads_, [&](const Gamepad& p) { return p.id == e.gamepad; });
      break;
    case T::GamepadButtonDown:
    case T::GamepadButtonUp: {
      Gamepad* pad = FindPad(e.gamepad);
      if (pad == nullptr) {
        gamepads_.push_back(Gamepad{e.gamepad});
        pad = &gamepads_.back();
      }
      const std::uint32_t bit = Mask(static_cast<int>(e.gamepadButton));
      if (e.type == T::GamepadButtonDown && (pad->held & bit) == 0) {
        pad->held |= bit;
        pad->down |= bit;
      } else if (e.type == T::GamepadButtonUp && (pad->held & bit) != 0) {
        pad->held &= ~bit;
        pad->up |= bit;
      }
      break;
    }
    case T::GamepadAxisMotion: {
      Gamepad* pad = FindPad(e.gamepad);
      // A negative axis becomes a huge unsigned value, so the one comparison below rejects it as
      // well as axes past the end.
      const auto axis = static_cast<std::size_t>(e.gamepadAxis);
      if (pad != nullptr && axis < pad->axes.size()) pad->axes[axis] = e.axisValue;
      break;
    }
    case T::FocusGained:
      focused_ = true;
      break;
    case T::FocusLost:
      focused_ = false;
      ReleaseEverything();
      break;
    case T::Resized:
      break;
    case T::QuitRequested:
      // Stays set across frames until ClearQuitRequest is called; Update does not reset it.
      quitRequested_ = true;
      break;
  }
}

// Follows each finger by its id. Moves, ups and cancels for a finger that is not in the list are
// dropped.
void InputSystem::ApplyTouch(const InputEvent& e) {
  using T = InputEvent::Type;
  auto it = std::find_if(touches_.begin(), touches_.end(),
                         [&](const Touch& t) { return t.fingerId == e.pointerId; });
  if (e.type == T::PointerDown) {
    if (it == touches_.end()) {
      touches_.push_back({e.pointerId, e.position, glm::vec2(0.0f), TouchPhase::Began});
    } else {
      // The same finger id again after it lifted within this frame: a new touch.
      *it = {e.pointerId, e.position, glm::vec2(0.0f), TouchPhase::Began};
    }
    return;
  }
  if (it == touches_.end()) return;
  // Movement adds up over the frame: going from x 10 to 14 and then to 20 gives 4 + 6 = 10. The
  // delta must be taken before the position is overwritten.
  it->deltaPosition += e.position - it->position;
  it->position = e.position;
  if (e.type == T::PointerMove) {
    // A finger that lands and moves in the same frame keeps Began, so its start is not lost.
    if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
  } else {
    it->phase = e.type == T::PointerUp ? TouchPhase::Ended : TouchPhase::Canceled;
  }
}

// Lets go as if each key and button had been released, so code waiting for an up still gets one.
// The held state is copied to the up state before it is cleared, and the sticks and triggers
// return to rest.
void InputSystem::ReleaseEverything() {
  for (KeyCode key : heldKeys_) upKeys_.push_back(key);
  heldKeys_.clear();
  mouseUp_ |= mouseHeld_;
  mouseHeld_ = 0;
  // The cancelled fingers stay visible for this frame and are removed by the next Update.
  for (Touch& t : touches_) t.phase = TouchPhase::Canceled;
  for (Gamepad& pad : gamepads_) {
    pad.up |= pad.held;
    pad.held = 0;
    pad.axes.fill(0.0f);
  }
}

InputSystem::Gamepad* InputSystem::FindPad(int id) {
  for (Gamepad& pad : gamepads_) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

// Runs the test on the pads that match and stops at the first success. Any negative id matches
// every pad; an unknown id matches none and gives false.
template <typename F>
bool InputSystem::AnyPad(int gamepad, F test) const {
  for (const Gamepad& pad : gamepads_) {
    if ((gamepad < 0 || pad.id == gamepad) && test(pad)) return true;
  }
  return false;
}

bool InputSystem::GetKey(KeyCode key) const {
  return Contains(heldKeys_, key);
}
bool InputSystem::GetKeyDown(KeyCode key) const {
  return Contains(downKeys_, key);
}
bool InputSystem::GetKeyUp(KeyCode key) const {
  return Contains(upKeys_, key);
}

bool InputSystem::GetGamepadButton(GamepadButton button, int gamepad) const {
  const std::uint32_t bit = Mask(static_cast<int>(button));
  return AnyPad(gamepad, [&](const Gamepad& p) { return (p.held & bit) != 0; });
}

bool InputSystem::GetGamepadButtonDown(GamepadButton button, int gamepad) const {
  const std::uint32_t bit = Mask(static_cast<int>(button));
  return AnyPad(gamepad, [&](const Gamepad& p) { return (p.down & bit) != 0; });
}

bool InputSystem::GetGamepadButtonUp(GamepadButton button, int gamepad) const {
  const std::uint32_t bit = Mask(static_cast<int>(button));
  return AnyPad(gamepad, [&](const Gamepad& p) { return (p.up & bit) != 0; });
}

float InputSystem::GetGamepadAxis(GamepadAxis axis, int gamepad) const {
  const auto index = static_cast<std::size_t>(axis);
  float best = 0.0f;
  for (const Gamepad& pad : gamepads_) {
    if ((gamepad >= 0 && pad.id != gamepad) || index >= pad.axes.size()) continue;
    // Compares magnitudes but keeps the sign: pads at 0.5 and -0.8 give -0.8. With no matching pad
    // the result stays 0.
    if (std::abs(pad.axes[index]) > std::abs(best)) best = pad.axes[index];
  }
  return best;
}

std::vector<int> InputSystem::connectedGamepads() const {
  std::vector<int> ids;
  for (const Gamepad& pad : gamepads_) ids.push_back(pad.id);
  return ids;
}

// The composition is dropped when text input ends, so a half-finished one does not linger. Without
// a source only the flag and the composition change.
void InputSystem::SetTextInputActive(bool active, const glm::vec4& rect) {
  textInput_ = active;
  if (!active) composition_.clear();
  if (source_ != nullptr) source_->SetTextInput(active, rect);
}

}  // namespace engine
