#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"
#include "engine/ui/UIDrawList.h"

namespace engine {

class UITexture;

// Lays out runs of styled text as glyph quads from the shared glyph atlas: words wrap at `maxWidth` pixels
// where LineBreaks allows (Japanese between phrases), lines are aligned inside the text's box, an optional
// outline sits under the glyphs. Sizes here are window pixels; Text converts from canvas units.
struct TextLayoutRequest {
  std::vector<RichTextRun> runs;
  float pixelSize = 32.0f;
  float unitScale = 1.0f;        // pixels per canvas unit, for <size=N>
  float maxWidth = 0.0f;         // 0: no wrapping
  float horizontalAlign = 0.0f;  // 0 left, 0.5 centre, 1 right
  float lineSpacing = 1.0f;
  int outline = 0;  // pixels
  glm::vec4 outlineColor{0, 0, 0, 1};
};

// One glyph's quad, relative to the top-left corner of the laid-out text; outline quads come first.
struct LaidGlyph {
  PixelRect rect;
  glm::vec2 uv0{0}, uv1{0};
  glm::vec4 color{1};
  UITexture* page = nullptr;
};

struct TextLayoutResult {
  int width = 0, height = 0;  // the box the glyphs were aligned in, outline included
  int lines = 0;
  std::vector<LaidGlyph> glyphs;
  std::uint64_t atlasEpoch = 0;  // the atlas generation the page pointers belong to
};

class TextLayout {
 public:
  static TextLayoutResult Build(const TextLayoutRequest& request);
  // The size Build would produce.
  static glm::vec2 Measure(const TextLayoutRequest& request);
};

}  // namespace engine
