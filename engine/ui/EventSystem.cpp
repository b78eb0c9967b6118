#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UIInputBridge.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
bool IsAncestorOrSelf(GameObject* ancestor, GameObject* object) {
  for (GameObject* go = object; go != nullptr;
       go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr)
    if (go == ancestor) return true;
  return false;
}
}  // namespace

EventSystem* EventSystem::Find() {
  return FindObjectOfType<EventSystem>();
}

void EventSystem::Awake() {
  UIInputBridge::ConnectTextInput(*this);
  // Keys and the gamepad reach every screen through the same event system.
  if (gameObject()->GetComponent<FocusNavigator>() == nullptr) gameObject()->AddComponent<FocusNavigator>();
}

void EventSystem::Update() {
  if (!readInputLayer) return;
  if (UIRoot* root = Root()) UIInputBridge::Pump(*this, root->screenSize().y);
}

UIRoot* EventSystem::Root() {
  // Looked up again once the cached root is gone.
  if (!root_) root_ = UIRoot::Find();
  return root_.get();
}

// Copies the references into the event's raw pointers just before a handler is called, since an
// earlier handler may have destroyed one of the objects.
PointerEventData& EventSystem::Data(Pointer& p) {
  p.data.pointerPress = p.press.get();
  p.data.pointerDrag = p.drag.get();
  p.data.pointerEnter = p.enter.get();
  return p.data;
}

// Moving from a label on button A to a label on button B in the same panel exits label A and A,
// then enters label B and B; the shared panel gets neither call.
void EventSystem::UpdateHover(Pointer& p, GameObject* hit) {
  GameObject* old = p.enter.get();
  if (old == hit) return;
  // Leave every object of the old chain that is not also above the new target, then enter the new one.
  for (GameObject* go = old; go != nullptr;
       go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr) {
    if (hit != nullptr && IsAncestorOrSelf(go, hit)) break;
    for (const auto& c : go->components())
      if (c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<IPointerExitHandler*>(c.get())) h->OnPointerExit(Data(p));
  }
  // Changed between the two loops, so exit handlers see the old pointerEnter and enter handlers
  // the new one.
  p.enter = hit;
  for (GameObject* go = hit; go != nullptr;
       go = go->transform().parent() ? go->transform().parent()->gameObject() : nullptr) {
    if (old != nullptr && IsAncestorOrSelf(go, old)) break;
    for (const auto& c : go->components())
      if (c->isActiveAndEnabled())
        if (auto* h = dynamic_cast<IPointerEnterHandler*>(c.get())) h->OnPointerEnter(Data(p));
  }
}

void EventSystem::PointerDown(int pointerId, glm::vec2 position) {
  UIRoot* root = Root();
  if (root == nullptr) return;
  Pointer& p = pointers_[pointerId];
  p.data = PointerEventData{};
  p.data.pointerId = pointerId;
  p.data.position = position;
  p.data.pressPosition = position;
  p.down = true;
  GameObject* hit = root->Raycast(position);
  UpdateHover(p, hit);
  // Pressing outside the selected control deselects it, while pressing one of its children keeps
  // it. This comes before the down handler, which can then select something new.
  if (selected_ && !IsAncestorOrSelf(selected_.get(), hit)) SetSelected(nullptr);
  GameObject* pressObject = nullptr;
  if (auto* h = FindEventHandler<IPointerDownHandler>(hit, &pressObject)) {
    p.press = pressObject;
    h->OnPointerDown(Data(p));
  } else {
    // With no down handler, the object that would take the click is remembered, so that PointerUp
    // can match it.
    FindEventHandler<IPointerClickHandler>(hit, &pressObject);
    p.press = pressObject;
  }
  GameObject* dragObject = nullptr;
  FindEventHandler<IDragHandler>(hit, &dragObject);
  p.drag = dragObject;
  p.data.eligibleForClick = true;
  p.data.dragging = false;
}

void EventSystem::PointerMove(int pointerId, glm::vec2 position) {
  UIRoot* root = Root();
  if (root == nullptr) return;
  Pointer& p = pointers_[pointerId];
  p.data.pointerId = pointerId;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  UpdateHover(p, root->Raycast(position));
  if (!p.down) return;
  if (!p.data.dragging && p.drag && glm::length(position - p.data.pressPosition) >= dragThreshold) {
    if (auto* h = FindEventHandler<IBeginDragHandler>(p.drag.get())) h->OnBeginDrag(Data(p));
    p.data.dragging = true;
    // A drag that starts on a button inside a scroll view is the scroll view's: the button lets go.
    if (p.press && p.press.get() != p.drag.get()) {
      if (auto* up = FindEventHandler<IPointerUpHandler>(p.press.get())) up->OnPointerUp(Data(p));
      p.press = nullptr;
    }
    p.data.eligibleForClick = false;
  }
  if (p.data.dragging && p.drag)
    if (auto* h = FindEventHandler<IDragHandler>(p.drag.get())) h->OnDrag(Data(p));
}

void EventSystem::PointerUp(int pointerId, glm::vec2 position) {
  UIRoot* root = Root();
  auto it = pointers_.find(pointerId);
  // A release without a matching press is ignored.
  if (root == nullptr || it == pointers_.end() || !it->second.down) return;
  Pointer& p = it->second;
  p.data.delta = position - p.data.position;
  p.data.position = position;
  GameObject* hit = root->Raycast(position);
  if (p.press)
    if (auto* h = FindEventHandler<IPointerUpHandler>(p.press.get())) h->OnPointerUp(Data(p));
  GameObject* clickObject = nullptr;
  IPointerClickHandler* click = FindEventHandler<IPointerClickHandler>(hit, &clickObject);
  // The click goes through only if the release resolves to the object that was pressed. Press and
  // release may hit different children of one button, because both resolve to the button.
  if (click != nullptr && p.press && clickObject == p.press.get() && p.data.eligibleForClick)
    click->OnPointerClick(Data(p));
  if (p.data.dragging && p.drag)
    if (auto* h = FindEventHandler<IEndDragHandler>(p.drag.get())) h->OnEndDrag(Data(p));
  p.down = false;
  p.data.dragging = false;
  p.press = nullptr;
  p.drag = nullptr;
  // A finger that lifts is no longer over anything; the mouse keeps hovering.
  if (pointerId != kMousePointerId) {
    // The exit calls need the record, so it is erased after them.
    UpdateHover(p, nullptr);
    pointers_.erase(it);
  } else {
    UpdateHover(p, hit);
  }
}

void EventSystem::Scroll(glm::vec2 position, glm::vec2 delta) {
  UIRoot* root = Root();
  if (root == nullptr) return;
  // Uses fresh event data, so scrolling leaves a press or drag in progress untouched.
  PointerEventData data;
  data.pointerId = kMousePointerId;
  data.position = position;
  data.scrollDelta = delta;
  if (auto* h = FindEventHandler<IScrollHandler>(root->Raycast(position))) h->OnScroll(data);
}

void EventSystem::SetSelected(GameObject* object) {
  GameObject* old = selected_.get();
  if (old == object) return;
  // Stored before OnDeselect runs, so a handler that calls SetSelected(nullptr) while the
  // selection is being cleared returns at once instead of recursing.
  selected_ = object;
  if (old != nullptr)
    if (auto* h = FindEventHandler<ITextInputHandler>(old)) h->OnDeselect();
}

void EventSystem::TextInput(const std::string& utf8) {
  if (auto* h = FindEventHandler<ITextInputHandler>(selected_.get())) h->OnTextInput(utf8.c_str());
}

void EventSystem::TextEditing(const std::string& composition) {
  if (auto* h = FindEventHandler<ITextInputHandler>(selected_.get())) h->OnTextEditing(composition.c_str());
}

void EventSystem::Key(int uiKey) {
  if (auto* h = FindEventHandler<ITextInputHandler>(selected_.get())) h->OnKey(uiKey);
}

// False for a pointer without a record, such as a lifted finger.
bool EventSystem::IsPointerOverUI(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.enter;
}

}  // namespace engine
