#include "engine/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shapes.h"

#ifdef MOWRACE_UI_HAS_INPUT
#include "engine/input/InputSystem.h"
#endif

namespace engine {

namespace {

// Every control ever created, in creation order; the dead ones are dropped as they are met.
std::vector<Ref<Selectable>>& Registry() {
  // A function-local static is built on first use, so it is ready however early the first control
  // registers.
  static std::vector<Ref<Selectable>> registry;
  return registry;
}

// The pointer id a key press carries when it presses a control.
constexpr int kNavigationPointerId = -100;

GameObject* ParentOf(const GameObject* object) {
  Transform* parent = object->transform().parent();
  return parent != nullptr ? parent->gameObject() : nullptr;
}

glm::vec2 Center(const PixelRect& r) {
  return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

// The control a screen's keys start on: the one marked as its main action, else its first.
Selectable* FirstFocus(const std::vector<Selectable*>& layer) {
  for (Selectable* s : layer)
    if (s->firstFocus) return s;
  return layer.front();
}

}  // namespace

FocusNavigator* FocusNavigator::Find() {
  return FindObjectOfType<FocusNavigator>();
}

void FocusNavigator::Register(Selectable* selectable) {
  auto& registry = Registry();
  std::erase_if(registry, [](const Ref<Selectable>& s) { return !s; });
  registry.emplace_back(selectable);
}

// Finds the canvas that decides the sorting of an object: the nearest enabled one with
// overrideSorting, or else the outermost enabled one. A control in an open drop-down list gets the
// list's canvas, while one in a plain nested canvas gets the outer canvas. Null when there is no
// enabled canvas above it.
Canvas* FocusNavigator::LayerOf(const GameObject* object) {
  Canvas* layer = nullptr;
  for (const GameObject* go = object; go != nullptr; go = ParentOf(go)) {
    if (auto* canvas = go->GetComponent<Canvas>(); canvas != nullptr && canvas->enabled()) {
      layer = canvas;
      if (canvas->overrideSorting) break;
    }
  }
  return layer;
}

// The RectTransform required at the end is a promise to Navigate, which reads the rectangle of
// each control on the layer without a null check.
bool FocusNavigator::IsReachable(const Selectable& s) {
  if (!IsAlive(&s) || !s.navigable || !s.isActiveAndEnabled() || !s.IsInteractable()) return false;
  for (const GameObject* go = s.gameObject(); go != nullptr; go = ParentOf(go)) {
    if (auto* group = go->GetComponent<CanvasGroup>(); group != nullptr && group->enabled()) {
      // Each group is judged alone: two nested groups at alpha 0.1 both pass, although together
      // they show only 0.01.
      if (group->alpha <= 0.01f || !group->blocksRaycasts) return false;
      // The group's own settings still count; only those above it are skipped.
      if (group->ignoreParentGroups) break;
    }
  }
  // No size is asked for: a popup that pops in from nothing, or one laid out for the first time at the
  // end of this frame, takes the focus all the same.
  return s.gameObject()->GetComponent<RectTransform>() != nullptr;
}

std::vector<FocusNavigator::Candidate> FocusNavigator::Reachable() const {
  std::vector<Candidate> out;
  const auto& registry = Registry();
  for (size_t i = 0; i < registry.size(); ++i) {
    Selectable* s = registry[i].get();
    if (s == nullptr || !IsReachable(*s)) continue;
    // A control without a layer is left out, as it cannot be ranked. The index i serves as its
    // creation order, and it holds just for this result because Register removes dead entries and
    // shifts the rest.
    if (Canvas* layer = LayerOf(s->gameObject())) out.push_back({s, layer, i});
  }
  return out;
}

Canvas* FocusNavigator::TopLayer() const {
  // The top-most layer that keeps the keys for itself; only when every layer shares them, the top one.
  Canvas* top = nullptr;
  Canvas* topShared = nullptr;
  size_t topOrder = 0, topSharedOrder = 0;
  auto above = [](const Candidate& c, Canvas* than, size_t thanOrder) {
    return than == nullptr || c.layer->sortingOrder > than->sortingOrder ||
           (c.layer->sortingOrder == than->sortingOrder && c.order > thanOrder);
  };
  for (const Candidate& c : Reachable()) {
    if (c.layer->navigationShared) {
      if (above(c, topShared, topSharedOrder)) {
        topShared = c.layer;
        topSharedOrder = c.order;
      }
    } else if (above(c, top, topOrder)) {
      top = c.layer;
      topOrder = c.order;
    }
  }
  return top != nullptr ? top : topShared;
}

std::vector<Selectable*> FocusNavigator::InTopLayer() const {
  // The top layer's controls, and those of the sharing layers drawn above it (the menu bar over a
  // screen); a dialog above them all takes the keys alone.
  std::vector<Selectable*> out;
  Canvas* top = TopLayer();
  if (top == nullptr) return out;
  for (const Candidate& c : Reachable()) {
    const bool sharesWithTop =
        c.layer->navigationShared && (top->navigationShared || c.layer->sortingOrder > top->sortingOrder);
    if (c.layer == top || sharesWithTop) out.push_back(c.selectable);
  }
  return out;
}

bool FocusNavigator::IsCovered(GameObject* object) const {
  Canvas* own = object != nullptr ? LayerOf(object) : nullptr;
  if (own == nullptr) return false;
  for (const Candidate& c : Reachable())
    if (c.layer != own && !c.layer->navigationShared && c.layer->sortingOrder > own->sortingOrder)
      return true;
  return false;
}

void FocusNavigator::ClaimKeysThisFrame() {
  claimedFrame_ = Time::frameCount();
}
bool FocusNavigator::keysClaimedThisFrame() const {
  return claimedFrame_ == Time::frameCount();
}

void FocusNavigator::SetFocus(Selectable* selectable) {
  focused_ = selectable;
  focusGivenByScreen_ = false;
  if (selectable != nullptr) {
    std::erase_if(recent_, [selectable](const Ref<Selectable>& s) { return !s || s.get() == selectable; });
    constexpr size_t kRemembered = 32;
    if (recent_.size() >= kRemembered) recent_.erase(recent_.begin());
    recent_.emplace_back(selectable);
  }
  ShowHighlight();
}

void FocusNavigator::MoveFocus(Selectable* selectable, glm::vec2 direction) {
  SetFocus(selectable);
  ScrollRect* list = ScrollRect::Around(selectable->gameObject());
  if (list == nullptr) return;
  // Half a row more is shown on the side the keys are going, so the row after it is already on the
  // screen (a recycling list only has widgets for the rows it shows).
  PixelRect shown = selectable->gameObject()->GetComponent<RectTransform>()->screenRect();
  if (direction.y < 0) shown.y -= shown.h * 0.5f;
  if (direction.x < 0) shown.x -= shown.w * 0.5f;
  shown.h += std::abs(direction.y) * shown.h * 0.5f;
  shown.w += std::abs(direction.x) * shown.w * 0.5f;
  list->ScrollIntoView(shown);
}

Selectable* FocusNavigator::Remembered(const std::vector<Selectable*>& layer) const {
  // Past the controls of the layers that closed (destroyed), the last control that had the focus: when
  // it is on this layer, a dialog it opened has closed. A control that is only hidden (the screen
  // before a scene change) means this is a new screen, which starts on its own first control.
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
    Selectable* s = it->get();
    if (s == nullptr) continue;
    return std::find(layer.begin(), layer.end(), s) != layer.end() ? s : nullptr;
  }
  return nullptr;
}

bool FocusNavigator::Page(const std::vector<Selectable*>& layer, Selectable* current, int direction) {
  // The list the focus is in, else the first list of the layer.
  ScrollRect* list = current != nullptr ? ScrollRect::Around(current->gameObject()) : nullptr;
  if (list == nullptr)
    for (Selectable* s : layer)
      if ((list = ScrollRect::Around(s->gameObject())) != nullptr) break;
  if (list == nullptr) return false;
  const float moved = list->Page(direction);
  if (moved == 0.0f) return false;
  // The focus goes to the row that now comes to where the focused one was (the rects are last frame's,
  // from before the move); a focus outside the list goes to the row nearest the list's near edge.
  const bool vertical = list->vertical;
  const RectTransform* viewport =
      list->viewport != nullptr ? list->viewport : list->gameObject()->GetComponent<RectTransform>();
  const PixelRect& view = viewport->screenRect();
  glm::vec2 want{view.x, view.y};
  if (current != nullptr && ScrollRect::Around(current->gameObject()) == list) {
    // Where the focused row shows in the viewport (the visible part of a long one).
    want = glm::clamp(Center(current->gameObject()->GetComponent<RectTransform>()->screenRect()),
                      glm::vec2(view.x, view.y), glm::vec2(view.x + view.w, view.y + view.h));
  }
  if (vertical)
    want.y += moved;
  else
    want.x += moved;
  Selectable* best = nullptr;
  float bestDistance = 0.0f;
  for (Selectable* s : layer) {
    if (ScrollRect::Around(s->gameObject()) != list) continue;
    // A row that holds the point (a long notice) is as near as can be.
    const PixelRect& r = s->gameObject()->GetComponent<RectTransform>()->screenRect();
    const float d = r.Contains(want) ? 0.0f : glm::length(Center(r) - want);
    if (best == nullptr || d < bestDistance) {
      best = s;
      bestDistance = d;
    }
  }
  if (best != nullptr) SetFocus(best);
  // Where the rows are after the move is known once they are laid out: the next frame shows the
  // focused one whole.
  followNextFrame_ = true;
  return true;
}

bool FocusNavigator::Navigate(NavigationCommand command) {
  highlightVisible_ = true;
  std::vector<Selectable*> layer = InTopLayer();
  Selectable* current = focused_.get();
  if (current != nullptr && std::find(layer.begin(), layer.end(), current) == layer.end()) current = nullptr;
  switch (command) {
    case NavigationCommand::Cancel:
      for (Selectable* s : layer) {
        if (!s->cancel) continue;
        Press(*s);
        return true;
      }
      return false;
    case NavigationCommand::Submit:
      // The first Enter on a screen only shows where the focus is; the next one presses.
      if (current == nullptr) {
        if (layer.empty()) return false;
        SetFocus(FirstFocus(layer));
        focusGivenByScreen_ = true;
        return true;
      }
      Press(*current);
      return true;
    case NavigationCommand::PageUp:
    case NavigationCommand::PageDown:
      return Page(layer, current, command == NavigationCommand::PageDown ? 1 : -1);
    case NavigationCommand::Left:
    case NavigationCommand::Right:
      if (current != nullptr && current->Step(command == NavigationCommand::Right ? 1 : -1)) return true;
      break;
    default:
      break;
  }
  if (layer.empty()) return false;
  if (current == nullptr) {
    SetFocus(FirstFocus(layer));
    focusGivenByScreen_ = true;
    return true;
  }
  const glm::vec2 direction = command == NavigationCommand::Up     ? glm::vec2(0, -1)
                              : command == NavigationCommand::Down ? glm::vec2(0, 1)
                              : command == NavigationCommand::Left ? glm::vec2(-1, 0)
                                                                   : glm::vec2(1, 0);
  // In a list the arrows go through its rows, those scrolled out of sight too, before they leave it.
  ScrollRect* list = ScrollRect::Around(current->gameObject());
  for (bool inList : {true, false}) {
    if (inList && list == nullptr) continue;
    std::vector<Selectable*> among;
    std::vector<PixelRect> rects;
    size_t from = 0;
    for (Selectable* s : layer) {
      if (inList && s != current && ScrollRect::Around(s->gameObject()) != list) continue;
      if (s == current) from = among.size();
      among.push_back(s);
      rects.push_back(s->gameObject()->GetComponent<RectTransform>()->screenRect());
    }
    if (std::optional<size_t> next = NearestInDirection(rects, from, direction)) {
      MoveFocus(among[*next], direction);
      return true;
    }
  }
  return false;
}

void FocusNavigator::Press(Selectable& selectable) {
  ClaimKeysThisFrame();
  GameObject* object = selectable.gameObject();
  PointerEventData data;
  data.pointerId = kNavigationPointerId;
  if (auto* rt = object->GetComponent<RectTransform>())
    data.position = data.pressPosition = Center(rt->screenRect());
  data.pointerPress = data.pointerEnter = object;
  data.eligibleForClick = true;
  if (auto* click = FindEventHandler<IPointerClickHandler>(object)) click->OnPointerClick(data);
}

void FocusNavigator::Update() {
  if (followNextFrame_) {
    followNextFrame_ = false;
    if (Selectable* s = focused_.get(); s != nullptr && IsAlive(s))
      if (ScrollRect* list = ScrollRect::Around(s->gameObject()))
        list->ScrollIntoView(s->gameObject()->GetComponent<RectTransform>()->screenRect());
  }
  ReadInput();
}

void FocusNavigator::ReadInput() {
#ifdef MOWRACE_UI_HAS_INPUT
  InputSystem* input = InputSystem::Current();
  if (input == nullptr) return;
  // A text field being edited keeps its keys.
  if (auto* events = gameObject()->GetComponent<EventSystem>())
    if (FindEventHandler<ITextInputHandler>(events->selected()) != nullptr) return;
  auto run = [this](NavigationCommand command) {
    const bool once = command == NavigationCommand::Submit || command == NavigationCommand::Cancel;
    if (once && keysClaimedThisFrame()) return;
    Navigate(command);
  };
  for (const InputEvent& e : input->events()) {
    switch (e.type) {
      case InputEvent::Type::PointerDown:
        highlightVisible_ = false;
        break;
      case InputEvent::Type::KeyDown:
        // Only the keys that move or press show the highlight; a shortcut such as Ctrl+Z leaves it hidden.
        switch (e.key) {
          case KeyCode::UpArrow:
            run(NavigationCommand::Up);
            break;
          case KeyCode::DownArrow:
            run(NavigationCommand::Down);
            break;
          case KeyCode::LeftArrow:
            run(NavigationCommand::Left);
            break;
          case KeyCode::RightArrow:
            run(NavigationCommand::Right);
            break;
          case KeyCode::PageUp:
            run(NavigationCommand::PageUp);
            break;
          case KeyCode::PageDown:
            run(NavigationCommand::PageDown);
            break;
          case KeyCode::Return:
          case KeyCode::KeypadEnter:
            if (!e.repeat) run(NavigationCommand::Submit);
            break;
          case KeyCode::Escape:
            if (!e.repeat) run(NavigationCommand::Cancel);
            break;
          default:
            break;
        }
        break;
      case InputEvent::Type::GamepadButtonDown:
        highlightVisible_ = true;
        switch (e.gamepadButton) {
          case GamepadButton::DpadUp:
            run(NavigationCommand::Up);
            break;
          case GamepadButton::DpadDown:
            run(NavigationCommand::Down);
            break;
          case GamepadButton::DpadLeft:
            run(NavigationCommand::Left);
            break;
          case GamepadButton::DpadRight:
            run(NavigationCommand::Right);
            break;
          case GamepadButton::A:
            run(NavigationCommand::Submit);
            break;
          case GamepadButton::B:
            run(NavigationCommand::Cancel);
            break;
          default:
            break;
        }
        break;
      case InputEvent::Type::GamepadAxisMotion: {
        // The left stick moves once per push past half way and must come back near the middle first.
        if (e.gamepadAxis != GamepadAxis::LeftX && e.gamepadAxis != GamepadAxis::LeftY) break;
        const bool horizontal = e.gamepadAxis == GamepadAxis::LeftX;
        int& state = horizontal ? stick_.x : stick_.y;
        if (std::abs(e.axisValue) < 0.3f) {
          state = 0;
          break;
        }
        const int side = e.axisValue > 0.0f ? 1 : -1;
        if (std::abs(e.axisValue) < 0.6f || state == side) break;
        state = side;
        highlightVisible_ = true;
        // The stick's +y is up.
        run(horizontal ? (side > 0 ? NavigationCommand::Right : NavigationCommand::Left)
                       : (side > 0 ? NavigationCommand::Up : NavigationCommand::Down));
        break;
      }
      default:
        break;
    }
  }
#endif
}

void FocusNavigator::LateUpdate() {
  if (!highlightVisible_) {
    ShowHighlight();
    return;
  }
  // A popup that opens takes the focus to its first control; one that closes hands it back to the
  // control below that had it last.
  std::vector<Selectable*> layer = InTopLayer();
  Selectable* current = focused_.get();
  if (current == nullptr || std::find(layer.begin(), layer.end(), current) == layer.end()) {
    if (layer.empty()) {
      focused_ = nullptr;
    } else {
      Selectable* remembered = Remembered(layer);
      SetFocus(remembered != nullptr ? remembered : FirstFocus(layer));
      focusGivenByScreen_ = remembered == nullptr;
      return;
    }
  }
  // A screen that fades in shows its main action a little after its other controls (the bar's back
  // button): the focus the screen gave goes over to it, until the player moves it.
  if (focusGivenByScreen_ && current != nullptr && !current->firstFocus) {
    Selectable* main = FirstFocus(layer);
    if (main->firstFocus) {
      SetFocus(main);
      focusGivenByScreen_ = true;
      return;
    }
  }
  ShowHighlight();
}

// One frame object is shared by all controls and moved under the focused one. If it is destroyed
// along with its parent, the Ref turns empty and a new frame is made.
void FocusNavigator::ShowHighlight() {
  Selectable* target = focused_.get();
  GameObject* frame = highlight_.get();
  if (target == nullptr || !highlightVisible_) {
    if (frame != nullptr && frame->activeSelf()) frame->SetActive(false);
    return;
  }
  if (frame == nullptr) {
    frame = GameObject::Create("FocusHighlight", target->gameObject());
    auto* rt = frame->AddComponent<RectTransform>();
    rt->Stretch();
    // Makes the stretched frame 20 units larger than the control in both directions, so it
    // surrounds the control instead of covering its edge.
    rt->sizeDelta = {20.0f, 20.0f};
    auto* image = frame->AddComponent<Image>();
    image->sprite = Shapes::RoundedFrame(30.0f, 7.0f);
    image->type = Image::Type::Sliced;
    // Keeps the frame from catching touches meant for what lies under it.
    image->raycastTarget = false;
    image->color = highlightColor;
    highlight_ = frame;
  } else if (frame->transform().parent() != &target->transform()) {
    frame->transform().SetParent(&target->transform(), false);
  }
  if (!frame->activeSelf()) frame->SetActive(true);
}

std::optional<size_t> NearestInDirection(const std::vector<PixelRect>& rects, size_t from,
                                         glm::vec2 direction) {
  if (from >= rects.size()) return std::nullopt;
  const PixelRect& a = rects[from];
  const glm::vec2 origin = Center(a);
  const glm::vec2 side(-direction.y, direction.x);
  // Tiers: straight ahead (the two overlap across the direction of travel: the same row or column), then
  // within 45 degrees of it, then anything on that side, so that no control is out of reach.
  std::optional<size_t> best;
  int bestTier = 3;
  float bestCost = 0.0f;
  float bestAlong = 0.0f;
  for (size_t i = 0; i < rects.size(); ++i) {
    if (i == from) continue;
    const PixelRect& b = rects[i];
    const glm::vec2 d = Center(b) - origin;
    const float along = glm::dot(d, direction);
    if (along <= 0.5f) continue;
    const float across = std::abs(glm::dot(d, side));
    const bool ahead =
        direction.x != 0.0f ? (b.y < a.y + a.h && a.y < b.y + b.h) : (b.x < a.x + a.w && a.x < b.x + b.w);
    const int tier = ahead ? 0 : across <= along ? 1 : 2;
    // Far off to the side, it must at least lie further that way than half this control's length: the
    // name plate is not "up" from a button a pixel lower on the same bar, nor Dress Up "left" of the plate.
    if (tier == 2 && along < 0.5f * (direction.x != 0.0f ? a.w : a.h)) continue;
    const float cost = along + 2.0f * across;
    bool better = !best || tier < bestTier || (tier == bestTier && cost < bestCost);
    if (best && tier == bestTier) {
      // Two in the same row (column) ahead, a wide button over a row of cards, go in reading order:
      // the left one when moving up or down, the upper one when moving sideways.
      const PixelRect& c = rects[*best];
      const float depth = direction.x != 0.0f ? std::min(b.w, c.w) : std::min(b.h, c.h);
      const float breadth = direction.x != 0.0f ? std::min(b.h, c.h) : std::min(b.w, c.w);
      const float readAt = direction.x != 0.0f ? b.y : b.x;
      const float bestReadAt = direction.x != 0.0f ? c.y : c.x;
      if (std::abs(along - bestAlong) < 0.25f * depth && std::abs(cost - bestCost) < 0.25f * breadth &&
          std::abs(readAt - bestReadAt) > 0.5f)
        better = readAt < bestReadAt;
    }
    if (better) {
      best = i;
      bestTier = tier;
      bestCost = cost;
      bestAlong = along;
    }
  }
  return best;
}

}  // namespace engine
