#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

namespace engine {

const RectTransform* ScrollRect::View() const {
  return viewport != nullptr ? viewport : gameObject()->GetComponent<RectTransform>();
}

float ScrollRect::UnitsPerPixel() const {
  const RectTransform* view = View();
  return view != nullptr && view->pixelScale() > 0 ? 1.0f / view->pixelScale() : 1.0f;
}

// How far the content can move up or left: its overhang beyond the viewport, in canvas units.
glm::vec2 ScrollRect::Range() const {
  const RectTransform* view = viewport != nullptr ? viewport : gameObject()->GetComponent<RectTransform>();
  if (content == nullptr || view == nullptr) return {0, 0};
  // Sizes date from the last layout pass, so a later resize does not count yet. Content smaller
  // than the viewport gets 0 and stays put.
  return glm::max(content->size() - view->size(), glm::vec2(0));
}

// Content 1000 units high in a 400-unit viewport has a range of 600, so y is held between -600 and
// 0. A switched-off axis keeps its position, and listeners hear only of real changes.
void ScrollRect::MoveTo(glm::vec2 position) {
  if (content == nullptr) return;
  glm::vec2 range = Range();
  glm::vec2 next = content->anchoredPosition;
  if (horizontal) next.x = std::clamp(position.x, -range.x, 0.0f);
  if (vertical) next.y = std::clamp(position.y, -range.y, 0.0f);
  if (next == content->anchoredPosition) return;
  content->anchoredPosition = next;
  onValueChanged.Invoke(normalizedPosition());
}

glm::vec2 ScrollRect::normalizedPosition() const {
  if (content == nullptr) return {0, 0};
  glm::vec2 range = Range();
  return {range.x > 0 ? -content->anchoredPosition.x / range.x : 0.0f,
          range.y > 0 ? -content->anchoredPosition.y / range.y : 0.0f};
}

void ScrollRect::setNormalizedPosition(glm::vec2 p) {
  glm::vec2 range = Range();
  MoveTo({-p.x * range.x, -p.y * range.y});
}

void ScrollRect::ScrollIntoView(const PixelRect& target) {
  const RectTransform* view = View();
  if (content == nullptr || view == nullptr) return;
  const PixelRect& v = view->screenRect();
  // How far the content must move down (right) on the screen; the near edge wins when the target is
  // longer than the viewport.
  auto along = [](float viewStart, float viewLength, float start, float length) {
    const float end = start + length, viewEnd = viewStart + viewLength;
    if (length > viewLength) {
      // Longer than the viewport (a long notice): left alone while any of it shows, else its start is
      // shown; the rest of it is for paging.
      return std::min(end, viewEnd) > std::max(start, viewStart) ? 0.0f : viewStart - start;
    }
    if (start < viewStart) return viewStart - start;
    if (end > viewEnd) return viewEnd - end;
    return 0.0f;
  };
  const glm::vec2 move{along(v.x, v.w, target.x, target.w), along(v.y, v.h, target.y, target.h)};
  velocity_ = {0, 0};
  MoveTo(content->anchoredPosition + move * UnitsPerPixel());
}

float ScrollRect::Page(int direction) {
  const RectTransform* view = View();
  if (content == nullptr || view == nullptr) return 0.0f;
  velocity_ = {0, 0};
  const glm::vec2 before = content->anchoredPosition;
  const glm::vec2 length = view->size();
  glm::vec2 step = vertical ? glm::vec2(0, length.y) : glm::vec2(length.x, 0);
  MoveTo(before - step * static_cast<float>(direction));
  const glm::vec2 moved = before - content->anchoredPosition;
  return (vertical ? moved.y : moved.x) / UnitsPerPixel();
}

ScrollRect* ScrollRect::Around(const GameObject* object) {
  if (object == nullptr) return nullptr;
  auto holds = [object](const RectTransform* content) {
    for (const Transform* t = object->transform().parent(); t != nullptr; t = t->parent())
      if (t->gameObject() == content->gameObject()) return true;
    return false;
  };
  for (const Transform* t = object->transform().parent(); t != nullptr; t = t->parent())
    if (auto* scroll = t->gameObject()->GetComponent<ScrollRect>();
        scroll != nullptr && scroll->content != nullptr && holds(scroll->content))
      return scroll;
  return nullptr;
}

void ScrollRect::OnPointerDown(PointerEventData&) {
  velocity_ = {0, 0};
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (content == nullptr) return;
  dragging_ = true;
  velocity_ = {0, 0};
  dragStartContent_ = content->anchoredPosition;
  dragStartPointer_ = e.position;
  lastPosition_ = e.position;
  lastDragTime_ = Time::realtimeSinceStartup();
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || content == nullptr) return;
  glm::vec2 before = content->anchoredPosition;
  // Measured from the drag's start, not the last event, so the content lines up with the pointer
  // again after being held at an edge.
  MoveTo(dragStartContent_ + (e.position - dragStartPointer_) * UnitsPerPixel());
  // The glide speed is the speed of the last stretch of the drag, smoothed like a flick feels.
  float dt = std::max(1e-3f, Time::unscaledDeltaTime());
  // Uses the clamped movement, so pushing against an edge builds up no speed.
  glm::vec2 instant = (content->anchoredPosition - before) / dt;
  // From rest, two events at 1000 units per second give 600, then 840.
  velocity_ = glm::mix(velocity_, instant, 0.6f);
  lastPosition_ = e.position;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  dragging_ = false;
  if (!inertia) velocity_ = {0, 0};
}

void ScrollRect::OnScroll(PointerEventData& e) {
  if (content == nullptr) return;
  velocity_ = {0, 0};
  glm::vec2 delta = e.scrollDelta * scrollSensitivity;
  // Wheel up (positive y) shows what is above: the content moves down.
  glm::vec2 step = vertical && !horizontal ? glm::vec2(0, delta.y) : glm::vec2(-delta.x, delta.y);
  MoveTo(content->anchoredPosition + step);
}

void ScrollRect::LateUpdate() {
  if (dragging_ || content == nullptr || !inertia) return;
  float dt = Time::unscaledDeltaTime();
  // The decay alone would never quite reach zero, so a crawl below one unit per second is ended
  // here.
  if (glm::length(velocity_) < 1.0f || dt <= 0) {
    velocity_ = {0, 0};
    return;
  }
  // The power makes the slowdown independent of frame rate: at 0.135, about 0.37 of the speed is
  // left after half a second.
  velocity_ *= std::pow(decelerationRate, dt);
  glm::vec2 before = content->anchoredPosition;
  MoveTo(content->anchoredPosition + velocity_ * dt);
  // At an edge the glide stops instead of pushing against it.
  if (content->anchoredPosition.x == before.x) velocity_.x = 0;
  if (content->anchoredPosition.y == before.y) velocity_.y = 0;
}

}  // namespace engine
