#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// Keeps a part of a screen readable at any window shape. The layouts are drawn for 1920×1080 and the
// UI root scales them by the window's narrower side, so a 4:3, square or portrait window is narrower in
// canvas units than the layout was drawn for; a SafeArea shrinks its element just enough that it still fits.
//
// Fill: the element covers its parent minus the screen's insets (a phone's notch and rounded corners)
//   and `margin`. While that area is smaller than `designSize`, the element and its children are scaled
//   down uniformly so they are laid out in at least `designSize` units, and whatever is anchored to a
//   corner stays in that corner.
// Fit: the element keeps its own anchors and size but shrinks about its pivot until it lies inside the
//   same safe area (a centred dialog or banner in a portrait window).
class SafeArea : public Component, public RectLayoutHook {
 public:
  enum class Mode { Fill, Fit };

  Mode mode = Mode::Fill;
  glm::vec2 designSize{0.0f};  // canvas units; 0 in an axis leaves that axis unscaled
  // Fill, in a narrow (square or portrait) window whose screen reflows its element (NarrowRect): the
  // size laid out there instead of designSize; 0 keeps designSize.
  glm::vec2 narrowDesignSize{0.0f};
  float margin = 0.0f;  // canvas units kept clear on every side

  // Window pixels the platform reserves on each side (left, top, right, bottom); zero on a desktop.
  static void SetScreenInsets(glm::vec4 insets);
  static glm::vec4 screenInsets();

  // The part of `parent` (window pixels) that is inside the screen's insets and the margin.
  PixelRect SafeRect(const PixelRect& parent, float parentScale) const;

  float AdjustLayout(RectTransform& rect, const PixelRect& parent, float parentScale) override;

 protected:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
