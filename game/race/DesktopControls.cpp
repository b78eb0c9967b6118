/*
 * Plays the touch controls from keyboard and gamepad by sending made-up pointer events to the
 * panel. Each frame Update reads the held controls, or takes an empty set when the panel is not
 * usable, and Apply compares them with the previous frame's state. Only changes send events, so
 * the state kept per side and for boost must stay in step with what the panel was told.
 */
#include "game/race/DesktopControls.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::Input;
using engine::KeyCode;

// Shared by the stick and both triggers; a value of exactly 0.5 does not count yet.
constexpr float STICK_DEAD_ZONE = 0.5f;

bool Any(std::initializer_list<KeyCode> keys) {
  for (KeyCode k : keys)
    if (Input::GetKey(k)) return true;
  return false;
}

}  // namespace

// Braking has no flag of its own: it sets left and right together, so the panel sees both thumbs
// down.
DesktopControls::Held DesktopControls::Read() {
  Held h;
  const float stick = Input::GetGamepadAxis(GamepadAxis::LeftX);
  const bool brake = Any({KeyCode::DownArrow, KeyCode::S}) || Input::GetGamepadButton(GamepadButton::X) ||
                     Input::GetGamepadAxis(GamepadAxis::LeftTrigger) > STICK_DEAD_ZONE;
  h.left = brake || Any({KeyCode::LeftArrow, KeyCode::A}) ||
           Input::GetGamepadButton(GamepadButton::DpadLeft) || stick < -STICK_DEAD_ZONE;
  h.right = brake || Any({KeyCode::RightArrow, KeyCode::D}) ||
            Input::GetGamepadButton(GamepadButton::DpadRight) || stick > STICK_DEAD_ZONE;
  h.wide = Any({KeyCode::LeftShift, KeyCode::RightShift}) ||
           Input::GetGamepadButton(GamepadButton::LeftShoulder) ||
           Input::GetGamepadButton(GamepadButton::RightShoulder) || Input::GetGamepadButton(GamepadButton::B);
  h.boost = Any({KeyCode::Space, KeyCode::UpArrow, KeyCode::W}) ||
            Input::GetGamepadButton(GamepadButton::A) ||
            Input::GetGamepadAxis(GamepadAxis::RightTrigger) > STICK_DEAD_ZONE;
  return h;
}

// Every canvas group from the panel up to the root must accept input, so one blocked ancestor is
// enough to disable the keys.
bool DesktopControls::Usable() const {
  // Keys act only when thumbs could: not before "Go!", not under the pause dialog.
  const ControllerPanel* p = panel.get();
  if (p == nullptr || engine::Time::timeScale() == 0.0f) return false;
  for (const engine::Transform* t = &p->transform(); t != nullptr; t = t->parent())
    if (const auto* group = t->gameObject()->GetComponent<engine::CanvasGroup>())
      if (!group->interactable || !group->blocksRaycasts) return false;
  return true;
}

// Passing an empty set, rather than skipping Apply, releases whatever was held when the panel
// becomes unusable. A key still down afterwards counts as a new press.
void DesktopControls::Update() {
  Apply(Usable() ? Read() : Held{});
}

void DesktopControls::Apply(const Held& held) {
  ApplySide(left_, held.left, held.wide, false);
  ApplySide(right_, held.right, held.wide, true);
  ControllerPanel* p = panel.get();
  if (p == nullptr || p->accelButton == nullptr) return;
  // Boost fires once per press, as a down and up in the same frame. A press made while the button
  // is hidden is still remembered below, so it does not fire later when the button appears.
  if (held.boost && !boost_ && p->accelButton->gameObject()->activeInHierarchy()) {
    engine::PointerEventData e;
    e.pointerId = BOOST_ID;
    e.pointerEnter = p->accelButton->gameObject();
    p->Handle(ControllerPanel::Event::Down, e);
    p->Handle(ControllerPanel::Event::Up, e);
  }
  boost_ = held.boost;
}

// A fresh press with the modifier sends Down, BeginDrag and Drag in one call, since a drag needs a
// thumb already down. The start is x = 0 and the drag ends at 40 on the right or -40 on the left,
// which is outward for each side.
void DesktopControls::ApplySide(Side& side, bool held, bool wide, bool right) {
  ControllerPanel* p = panel.get();
  engine::Image* area = p ? (right ? p->steeringRightPanel : p->steeringLeftPanel) : nullptr;
  if (area == nullptr) return;
  engine::PointerEventData e;
  e.pointerId = right ? RIGHT_THUMB_ID : LEFT_THUMB_ID;
  e.pointerEnter = area->gameObject();
  auto send = [&](ControllerPanel::Event event, float x) {
    e.position = {x, 0.0f};
    p->Handle(event, e);
  };
  if (side.dragging && (!wide || !held)) {
    // Lifting the modifier ends the drag, which lets go of that side; a key still held puts the thumb back.
    send(ControllerPanel::Event::EndDrag, right ? WIDE_DRAG : -WIDE_DRAG);
    side.dragging = false;
    if (held) send(ControllerPanel::Event::Down, 0.0f);
  }
  if (held && !side.held) send(ControllerPanel::Event::Down, 0.0f);
  if (!held && side.held) send(ControllerPanel::Event::Up, 0.0f);
  if (held && wide && !side.dragging) {
    send(ControllerPanel::Event::BeginDrag, 0.0f);
    send(ControllerPanel::Event::Drag, right ? WIDE_DRAG : -WIDE_DRAG);
    side.dragging = true;
  }
  side.held = held;
}

}  // namespace game
