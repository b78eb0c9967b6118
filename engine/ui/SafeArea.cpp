#include "engine/ui/SafeArea.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/NarrowRect.h"
#include "engine/ui/UIRoot.h"

namespace engine {

namespace {
glm::vec4 g_insets{0.0f};
}  // namespace

void SafeArea::SetScreenInsets(glm::vec4 insets) {
  g_insets = glm::max(insets, glm::vec4(0.0f));
}
glm::vec4 SafeArea::screenInsets() {
  return g_insets;
}

void SafeArea::Awake() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>()) rt->layoutHook = this;
}

void SafeArea::OnDestroy() {
  if (auto* rt = gameObject()->GetComponent<RectTransform>(); rt != nullptr && rt->layoutHook == this)
    rt->layoutHook = nullptr;
}

PixelRect SafeArea::SafeRect(const PixelRect& parent, float parentScale) const {
  float left = parent.x, top = parent.y, right = parent.x + parent.w, bottom = parent.y + parent.h;
  // The insets belong to the screen's edges, so they only bite where the parent reaches them.
  if (UIRoot* root = UIRoot::Find()) {
    const glm::vec2 screen(root->screenSize());
    left = std::max(left, g_insets.x);
    top = std::max(top, g_insets.y);
    right = std::min(right, screen.x - g_insets.z);
    bottom = std::min(bottom, screen.y - g_insets.w);
  }
  const float m = margin * parentScale;
  left += m;
  top += m;
  right -= m;
  bottom -= m;
  return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

float SafeArea::AdjustLayout(RectTransform& rt, const PixelRect& parent, float parentScale) {
  if (parentScale <= 0.0f) return 1.0f;
  const PixelRect safe = SafeRect(parent, parentScale);
  const glm::vec2 area = glm::vec2(safe.w, safe.h) / parentScale;
  if (mode == Mode::Fill) {
    glm::vec2 design = designSize;
    if (narrowDesignSize != glm::vec2(0.0f))
      if (UIRoot* root = UIRoot::Find(); root != nullptr && NarrowRect::IsNarrowScreen(root->screenSize()))
        design = narrowDesignSize;
    float s = 1.0f;
    if (design.x > 0.0f) s = std::min(s, area.x / design.x);
    if (design.y > 0.0f) s = std::min(s, area.y / design.y);
    s = std::max(s, 0.01f);
    // Pinned to the safe rectangle's top-left and sized so that, scaled by s, it covers it exactly.
    rt.anchorMin = rt.anchorMax = {0.0f, 0.0f};
    rt.pivot = {0.0f, 0.0f};
    rt.anchoredPosition = glm::vec2(safe.x - parent.x, safe.y - parent.y) / parentScale;
    rt.sizeDelta = area / s;
    return s;
  }
  // Fit: the element's own size in its parent, as RectTransform::Layout will compute it.
  const glm::vec2 parentSize = glm::vec2(parent.w, parent.h) / parentScale;
  // Measured without the transform's own scale, so a pop-in tween on the element is not undone.
  const glm::vec2 size = glm::abs((rt.anchorMax - rt.anchorMin) * parentSize + rt.sizeDelta);
  float s = 1.0f;
  if (size.x > 0.0f) s = std::min(s, area.x / size.x);
  if (size.y > 0.0f) s = std::min(s, area.y / size.y);
  return std::max(s, 0.01f);
}

}  // namespace engine
