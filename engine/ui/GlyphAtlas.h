#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/UITexture.h"

namespace engine {

// Every glyph the UI has drawn, each rasterised once through the font and kept in a few shared pages of
// coverage (one byte a texel, drawn as white with that alpha), so a label that changes every frame (a lap
// time, a speed) only lays out quads. A glyph is keyed by character, pixel size, weight and outline width;
// English and Japanese come from the same font. When the pages would grow past kMaxPages the atlas starts
// over (epoch() changes) and labels lay themselves out again, so an unusual stream of sizes cannot grow it
// without bound. A pen position in 1/64 pixel to the whole pixel a glyph is drawn at (and a string box ends
// at).
inline int PenPixel(int pen) {
  return pen >= 0 ? pen / 64 : -((-pen + 63) / 64);
}

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 1024;
  static constexpr int kMaxPages = 6;

  struct Glyph {
    int advance = 0;         // 1/64 pixel, as the pen moves through a string (whole pixels plus a fraction)
    int minX = 0, maxX = 0;  // horizontal extent of the outline relative to the pen
    // The inked pixels: offset from the pen and the top of the line, size, and where they sit in the atlas.
    int offsetX = 0, offsetY = 0;
    int width = 0, height = 0;
    UITexture* page = nullptr;  // null for a glyph without ink (a space)
    glm::vec2 uv0{0}, uv1{0};
  };
  struct LineMetrics {
    int ascent = 0;
    int lineSkip = 0;
  };

  static GlyphAtlas& Shared();

  // Null when the font has no such glyph or no font exists. The pointer is valid until the atlas starts
  // over (see epoch()).
  const Glyph* Find(char32_t character, int pixelSize, bool bold, int outline = 0);
  // Null-font safe: zeros when there is no font.
  LineMetrics Metrics(int pixelSize, bool bold);
  // How much further (1/64 pixel; negative: less far) the pen moves from `left` to `right` than left's
  // advance, as the font shapes the pair in a string (kerning). Measured once per pair; pairs outside
  // Latin, Greek and Cyrillic are not kerned.
  int PairAdjustment(char32_t left, char32_t right, int pixelSize, bool bold);

  // Changes whenever the atlas started over and earlier glyph pointers became invalid.
  std::uint64_t epoch() const { return epoch_; }
  // Glyphs drawn through the font since start: the only rasterisation the UI does.
  long rasterizeCount() const { return rasterized_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  std::size_t glyphCount() const { return glyphs_.size(); }
  // Drops every glyph and page (tests; the atlas also does this itself when full).
  void Clear();
  // Fewer pages before starting over (tests); kMaxPages by default.
  void setMaxPages(int pages) { maxPages_ = pages < 1 ? 1 : pages; }

 private:
  struct Shelf {
    int y, height, x;
  };
  struct Page {
    UITexturePtr texture;
    std::vector<Shelf> shelves;
    int nextY = 0;
  };
  Glyph Rasterize(char32_t character, int pixelSize, bool bold, int outline);
  // Finds room for a w×h picture (with a one-texel gap); the page and the top-left corner.
  bool Place(int w, int h, Page*& page, int& x, int& y);

  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  std::unordered_map<std::uint32_t, LineMetrics> metrics_;
  std::unordered_map<std::uint64_t, int> pairs_;
  std::vector<std::unique_ptr<Page>> pages_;
  int maxPages_ = kMaxPages;
  std::uint64_t epoch_ = 1;
  long rasterized_ = 0;
};

}  // namespace engine
