#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class GameObject;
class UIRoot;

// Turns raw pointer, wheel, key and text events into UI events on the top-most raycast target: down,
// up, enter, exit, click, drag begin/drag/drag end and scroll, each pointer (finger) on its own. It sits
// next to the UIRoot; the app forwards the input layer's events to it (see the Pointer* calls).
class EventSystem : public Component {
 public:
  static constexpr int kMousePointerId = -1;
  // Pixels a press must travel before it becomes a drag: big enough for a thumb's wobble.
  float dragThreshold = 10.0f;

  static EventSystem* Find();

  void PointerDown(int pointerId, glm::vec2 position);
  void PointerMove(int pointerId, glm::vec2 position);
  void PointerUp(int pointerId, glm::vec2 position);
  void Scroll(glm::vec2 position, glm::vec2 delta);
  void TextInput(const std::string& utf8);
  void TextEditing(const std::string& composition);
  void Key(int uiKey);

  // The control that receives keys and text (a text field being edited).
  GameObject* selected() const { return selected_.get(); }
  void SetSelected(GameObject* object);
  // Called with true when a text field wants the IME and on-screen keyboard, false when it is done.
  std::function<void(bool)> onTextInputActive;

  bool IsPointerOverUI(int pointerId) const;
  // Reads the input layer's events each frame; tests that call the Pointer* functions directly may
  // switch this off, but driving the input queue is the same path a player takes.
  bool readInputLayer = true;

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct Pointer {
    PointerEventData data;
    Ref<GameObject> press, drag, enter;
    bool down = false;
  };
  UIRoot* Root();
  void UpdateHover(Pointer& p, GameObject* hit);
  PointerEventData& Data(Pointer& p);

  std::map<int, Pointer> pointers_;
  Ref<GameObject> selected_;
  Ref<UIRoot> root_;
};

// The first live, enabled component of type I on `object` or its parents; `owner` gets its object.
template <typename I>
I* FindEventHandler(GameObject* object, GameObject** owner = nullptr);

}  // namespace engine

#include "engine/ui/EventSystem.inl"
