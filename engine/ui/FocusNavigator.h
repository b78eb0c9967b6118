#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class Canvas;
class GameObject;
class Selectable;

// What the arrow keys, Enter, Esc and a gamepad's d-pad, stick, A and B ask of the UI.
enum class NavigationCommand { Up, Down, Left, Right, Submit, Cancel, PageUp, PageDown };

// Makes every screen usable without a mouse. Controls register themselves when they are created; the
// controls of the top-most canvas layer that has any reachable control are the ones navigated, so an
// open popup takes the keys from the screen below it and gives them back when it closes.
//   arrows / d-pad / left stick  move the focus to the nearest control in that direction
//   Enter / gamepad A            press the focused control
//   Esc / gamepad B              press the top layer's cancel control (Selectable::cancel), if any
//   Page Up / Page Down          move the list the focus is in (or the top layer's list) by one page
// A focused slider takes ←/→ for its value. A list follows the focus, so the arrows walk through its rows
// and it scrolls to show the focused one. When a layer closes, the focus goes back to the control that
// last had it on the layer below (the button that opened a dialog), not to that layer's first control.
// The focused control wears a frame while the keys are in use; a touch or click hides it again. It sits
// next to the EventSystem, which adds it, and reads the same input layer.
class FocusNavigator : public Component {
 public:
  static FocusNavigator* Find();
  // Called by every control when it is created.
  static void Register(Selectable* selectable);

  Selectable* focused() const { return focused_.get(); }
  bool highlightVisible() const { return highlightVisible_; }
  // The frame drawn around the focused control (null before anything was focused).
  GameObject* highlight() const { return highlight_.get(); }
  glm::vec4 highlightColor{1.0f, 0.84f, 0.18f, 1.0f};

  void SetFocus(Selectable* selectable);
  // The focus moves to `selectable` and the list it sits in scrolls to show it, and half a row beyond it
  // in `direction` (the arrow that moved it; none for a jump).
  void MoveFocus(Selectable* selectable, glm::vec2 direction = glm::vec2(0));
  // Runs one command as a key or pad button would. True when it did something.
  bool Navigate(NavigationCommand command);

  // The canvas layer the keys act on now, or null when no control can be reached.
  Canvas* TopLayer() const;
  // True when a layer drawn above `object`'s own has a control the keys reach (a popup over the race).
  bool IsCovered(GameObject* object) const;
  // Enter and Esc are one action each: once the navigator or a game key (the race's pause key) has
  // acted on them in a frame, the other side leaves them alone for the rest of that frame.
  void ClaimKeysThisFrame();
  bool keysClaimedThisFrame() const;

  // Whether `selectable` can take the focus: alive, shown, interactable, not faded out, not opted out.
  static bool IsReachable(const Selectable& selectable);
  // The layer a control draws in: its outermost canvas, or the first one above it that sorts itself.
  static Canvas* LayerOf(const GameObject* object);

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  struct Candidate {
    Selectable* selectable;
    Canvas* layer;
    size_t order;  // registration order: later controls of an equally sorted layer are above
  };
  std::vector<Candidate> Reachable() const;
  std::vector<Selectable*> InTopLayer() const;
  void Press(Selectable& selectable);
  bool Page(const std::vector<Selectable*>& layer, Selectable* current, int direction);
  Selectable* Remembered(const std::vector<Selectable*>& layer) const;
  void ShowHighlight();
  void ReadInput();

  Ref<Selectable> focused_;
  std::vector<Ref<Selectable>> recent_;  // the controls that had the focus, the latest last
  Ref<GameObject> highlight_;
  bool highlightVisible_ = false;
  bool followNextFrame_ = false;
  bool focusGivenByScreen_ = false;  // the focus is where the screen put it, not moved by the player  // a
                                     // page move: show the focused row whole once it is laid out
  int claimedFrame_ = -1;
  glm::ivec2 stick_{0};  // -1/0/1 per axis, so a held stick moves once
};

// The index in `rects` of the rectangle nearest to rects[from] in `direction` (window pixels, y down),
// or nullopt when nothing lies that way. Rectangles straight ahead beat those within 45 degrees, which
// beat any others on that side that lie beyond half its length that way; within a tier the nearest
// wins, distance off the line counting double, and two about as near go in reading order (the left one
// up or down, the upper one sideways).
std::optional<size_t> NearestInDirection(const std::vector<PixelRect>& rects, size_t from,
                                         glm::vec2 direction);

}  // namespace engine
