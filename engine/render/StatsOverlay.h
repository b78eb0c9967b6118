#pragma once

#include <string_view>

#include "engine/render/FrameStats.h"
#include "engine/render/OverlayList.h"

namespace engine {

// The frame statistics drawn over everything in the bottom-left corner: the last frame's time, the
// average and the worst of the last seconds, the draw calls, and a bar per frame (the line is 60 Hz).
// Plain quads only (a small built-in pixel font), so it needs no font, no texture and no UI.
class StatsOverlay {
 public:
  // Pixels per font pixel.
  static constexpr float kScale = 3.0f;

  static void Draw(const FrameStats& stats, OverlayList& out);
  // Draws `text` (digits, '.', ' ', and the capitals the overlay uses) with its bottom-left at (x, y);
  // returns the width drawn. Characters without a glyph are left as a gap.
  static float DrawText(std::string_view text, float x, float y, const glm::vec4& color, OverlayList& out);
};

}  // namespace engine
