#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine {

void RectTransform::Stretch() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  anchoredPosition = {0, 0};
}

glm::vec2 RectTransform::scale() const {
  const glm::vec3& s = gameObject()->transform().localScale();
  return {s.x, s.y};
}

void RectTransform::setScale(glm::vec2 s) {
  gameObject()->transform().setLocalScale({s.x, s.y, 1.0f});
}

void RectTransform::Layout(const PixelRect& parent, float parentScale) {
  const float extra = layoutHook != nullptr ? layoutHook->AdjustLayout(*this, parent, parentScale) : 1.0f;
  glm::vec2 parentSize = glm::vec2(parent.w, parent.h) / parentScale;
  size_ = (anchorMax - anchorMin) * parentSize + sizeDelta;
  glm::vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
  glm::vec2 pivotPx =
      glm::vec2(parent.x, parent.y) + anchor * glm::vec2(parent.w, parent.h) + anchoredPosition * parentScale;
  glm::vec2 s = scale() * extra;
  glm::vec2 px = parentScale * s;
  pixelScale_ = parentScale * s.y;
  screenRect_ = {pivotPx.x - size_.x * pivot.x * px.x, pivotPx.y - size_.y * pivot.y * px.y, size_.x * px.x,
                 size_.y * px.y};
}

}  // namespace engine
