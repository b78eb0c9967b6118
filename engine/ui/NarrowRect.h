#pragma once

#include <glm/glm.hpp>
#include <optional>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Gives an element a second place for windows narrower than `belowAspect` (width / height): a square or
// portrait window then reflows the screen (a column moves above a row, a strip makes room for a plate)
// instead of squeezing it. Only the fields the narrow place names are switched, and only when the window
// crosses the threshold, so what the screen's code sets on the element (a name plate's width) stays.
// Listed after a SafeArea on the same element, it switches the place first and lets the safe area fit
// the element as placed.
class NarrowRect : public Component, public RectLayoutHook {
 public:
  struct Place {
    std::optional<glm::vec2> anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };

  // Below this width / height a window counts as narrow: square and portrait windows, where a 16:9 row
  // of controls no longer fits beside a column.
  static constexpr float kNarrowAspect = 1.2f;
  static bool IsNarrowScreen(glm::ivec2 screen, float belowAspect = kNarrowAspect) {
    return screen.y > 0 && static_cast<float>(screen.x) < belowAspect * static_cast<float>(screen.y);
  }

  float belowAspect = kNarrowAspect;
  Place narrow;

  float AdjustLayout(RectTransform& rect, const PixelRect& parent, float parentScale) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Puts `place`'s fields on the rectangle and returns what they were.
  static Place Swap(RectTransform& rect, const Place& place);

  Place wide_;                      // the fields the narrow place took over, as they were before
  RectLayoutHook* next_ = nullptr;  // the safe area of the same element, when it has one
  bool isNarrow_ = false;
};

}  // namespace engine
