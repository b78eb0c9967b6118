#include "game/screens/watch/WatchDragArea.h"

#include <iterator>

namespace game {

void WatchDragArea::OnPointerDown(engine::PointerEventData& e) {
  pointers_[e.pointerId] = e.position;
}

void WatchDragArea::OnPointerUp(engine::PointerEventData& e) {
  pointers_.erase(e.pointerId);
}

float WatchDragArea::Spread() const {
  if (pointers_.size() < 2) return 0.0f;
  return glm::distance(pointers_.begin()->second, std::next(pointers_.begin())->second);
}

void WatchDragArea::OnDrag(engine::PointerEventData& e) {
  auto it = pointers_.find(e.pointerId);
  if (it == pointers_.end()) it = pointers_.emplace(e.pointerId, e.position - e.delta).first;
  if (pointers_.size() >= 2) {
    // A pinch: the camera comes in as the fingers spread and goes out as they close.
    const float before = Spread();
    it->second = e.position;
    const float after = Spread();
    if (before > 1.0f && after > 1.0f && onZoom) onZoom(before / after);
    return;
  }
  it->second = e.position;
  if (onOrbit) onOrbit(e.delta.x * DEGREES_PER_PIXEL, e.delta.y * DEGREES_PER_PIXEL);
}

void WatchDragArea::OnScroll(engine::PointerEventData& e) {
  if (e.scrollDelta.y == 0.0f || !onZoom) return;
  // Wheel forward (up) comes in.
  float factor = 1.0f;
  const int notches =
      static_cast<int>(e.scrollDelta.y > 0.0f ? e.scrollDelta.y + 0.5f : -e.scrollDelta.y + 0.5f);
  for (int i = 0; i < (notches > 0 ? notches : 1); ++i) factor *= WHEEL_ZOOM;
  onZoom(e.scrollDelta.y > 0.0f ? factor : 1.0f / factor);
}

}  // namespace game
