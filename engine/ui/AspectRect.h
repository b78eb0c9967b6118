#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Gives an element a second place for windows narrower than `belowAspect` (width / height): a square or
// portrait window then reflows the screen (a column moves above a row, a bar grows a second line)
// instead of squeezing it. The place the layout gives the element is its place in wider windows.
// The place is switched only when the window crosses the threshold, so a change the screen's code makes
// to the element in between (a name plate's width) stays until then.
class AspectRect : public Component, public RectLayoutHook {
 public:
  struct Place {
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{100.0f};
  };

  float belowAspect = 1.2f;
  Place wide;
  Place narrow;

  static Place PlaceOf(const RectTransform& rect);
  // Whether a window of this size gets the narrow place.
  bool IsNarrow(glm::ivec2 screen) const;

  float AdjustLayout(RectTransform& rect, const PixelRect& parent, float parentScale) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int applied_ = -1;  // 0 wide, 1 narrow, -1 not yet
};

}  // namespace engine
