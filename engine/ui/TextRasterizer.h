#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {

// Turns runs of styled text into one RGBA picture: words wrap at `maxWidth` pixels (Japanese breaks
// between any two characters), lines are aligned inside the picture, an optional outline sits under the
// glyphs. Sizes here are window pixels; Text converts from canvas units.
struct TextRasterRequest {
  std::vector<RichTextRun> runs;
  float pixelSize = 32.0f;
  float unitScale = 1.0f;  // pixels per canvas unit, for <size=N>
  float maxWidth = 0.0f;  // 0: no wrapping
  float horizontalAlign = 0.0f;  // 0 left, 0.5 centre, 1 right
  float lineSpacing = 1.0f;
  int outline = 0;  // pixels
  glm::vec4 outlineColor{0, 0, 0, 1};
};

struct TextRaster {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  int lines = 0;
};

class TextRasterizer {
 public:
  static TextRaster Rasterize(const TextRasterRequest& request);
  // The size Rasterize would produce, without drawing.
  static glm::vec2 Measure(const TextRasterRequest& request);
};

}  // namespace engine
