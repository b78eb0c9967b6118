#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class RectTransform;

// Lets a component on the same object adjust the element just before it is laid out (a safe area
// that keeps a HUD clear of the screen's edges). Returns an extra scale for the element and its children.
class RectLayoutHook {
 public:
  virtual ~RectLayoutHook() = default;
  virtual float AdjustLayout(RectTransform& rect, const PixelRect& parent, float parentScale) = 0;
};

// Placement of a UI element inside its parent's rectangle. Coordinates run like the screen: x right,
// y down, anchors (0,0) at the parent's top-left and (1,1) at its bottom-right. The element's size is the
// anchor span of the parent plus sizeDelta; its pivot sits at the anchor point moved by anchoredPosition.
// Scale comes from the transform's local scale and grows the element about its pivot.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f, 0.5f};
  glm::vec2 anchorMax{0.5f, 0.5f};
  glm::vec2 pivot{0.5f, 0.5f};
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  // Not owned; set by the component that adjusts this element (SafeArea), cleared when it goes.
  RectLayoutHook* layoutHook = nullptr;

  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  // Fills the parent exactly (anchors 0..1, no size delta).
  void Stretch();
  void SetSize(glm::vec2 size) { sizeDelta = size; }

  glm::vec2 scale() const;
  void setScale(glm::vec2 s);

  // Own size in canvas units as of the last layout pass.
  glm::vec2 size() const { return size_; }
  // Window-pixel rectangle and pixels per own unit as of the last layout pass.
  const PixelRect& screenRect() const { return screenRect_; }
  float pixelScale() const { return pixelScale_; }

  // Lays this element out in a parent rectangle (window pixels) whose units are `parentScale` pixels.
  void Layout(const PixelRect& parent, float parentScale);

 private:
  glm::vec2 size_{0.0f};
  PixelRect screenRect_;
  float pixelScale_ = 1.0f;
};

}  // namespace engine
