#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <map>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"

namespace game {

// The open part of the watch screen, behind its controls: one finger or the mouse dragged across it turns
// the camera round the mower, two fingers pinched zoom it, and the mouse wheel zooms.
class WatchDragArea : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IDragHandler,
                      public engine::IScrollHandler {
 public:
  // Degrees of turn per window pixel dragged.
  static constexpr float DEGREES_PER_PIXEL = 0.3f;
  // Zoom per wheel notch.
  static constexpr float WHEEL_ZOOM = 0.88f;

  std::function<void(float yawDegrees, float pitchDegrees)> onOrbit;
  std::function<void(float factor)> onZoom;

  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnScroll(engine::PointerEventData& e) override;

  int pointersDown() const { return static_cast<int>(pointers_.size()); }

 private:
  float Spread() const;
  std::map<std::int64_t, glm::vec2> pointers_;
};

}  // namespace game
