#include "game/tools/track_editor/DrawCategory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game::track_editor {

Colour DrawCategory::SwatchColour(Category kind) {
  switch (kind) {
    case Category::Field:
      return {76, 160, 60, 255};
    case Category::Fence:
      return {120, 78, 40, 255};
    case Category::Ground:
      return {196, 164, 112, 255};
    case Category::SpeedUp:
      return {250, 210, 40, 255};
    case Category::StartLine:
      return {240, 240, 240, 255};
  }
  return {};
}

DrawCategory::DrawCategory() {
  OnDrawCategoryChanged(Category::Field);
}

void DrawCategory::OnDrawCategoryChanged(Category clicked) {
  currentCategory = clicked;
  currentCategoryColor = SwatchColour(clicked);
  selectSign_ = clicked;
}

void DrawSize::SetSlider(float value) {
  // Clamping would let NaN through, so non-finite input becomes the minimum; 12 becomes 10.
  slider_ = std::isfinite(value) ? std::clamp(value, MIN_SIZE, MAX_SIZE) : MIN_SIZE;
  OnDrawSizeChanged();
}

void DrawSize::OnDrawSizeChanged() {
  std::snprintf(text_, sizeof text_, "%g", static_cast<double>(slider_));
}

}  // namespace game::track_editor
