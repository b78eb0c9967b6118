#include "engine/ui/GlyphAtlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {

constexpr int kGap = 1;  // empty texels between glyphs, so linear filtering never bleeds a neighbour in

std::string Utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

std::uint64_t GlyphKey(char32_t character, int pixelSize, bool bold, int outline) {
  return static_cast<std::uint64_t>(character & 0x1FFFFF) |
         (static_cast<std::uint64_t>(pixelSize & 0xFFF) << 21) |
         (static_cast<std::uint64_t>(bold ? 1 : 0) << 33) |
         (static_cast<std::uint64_t>(outline & 0xFF) << 34);
}

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
  // Never destroyed: at exit the renderer its pages were uploaded to may already be gone.
  static GlyphAtlas* atlas = new GlyphAtlas;
  return *atlas;
}

void GlyphAtlas::Clear() {
  glyphs_.clear();
  pairs_.clear();
  pages_.clear();
  ++epoch_;
}

GlyphAtlas::LineMetrics GlyphAtlas::Metrics(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 4095);
  const std::uint32_t key = static_cast<std::uint32_t>(pixelSize) | (bold ? 0x10000u : 0u);
  if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
  LineMetrics m;
  if (TTF_Font* font = FontLibrary::Get(pixelSize, bold, 0)) {
    m.ascent = TTF_FontAscent(font);
    m.lineSkip = TTF_FontLineSkip(font);
  }
  metrics_.emplace(key, m);
  return m;
}

int GlyphAtlas::PairAdjustment(char32_t left, char32_t right, int pixelSize, bool bold) {
  if (left >= 0x800 || right >= 0x800 || left < 0x21 || right < 0x21) return 0;
  pixelSize = std::clamp(pixelSize, 1, 4095);
  const std::uint64_t key = static_cast<std::uint64_t>(left) | (static_cast<std::uint64_t>(right) << 11) |
                            (static_cast<std::uint64_t>(pixelSize) << 22) |
                            (static_cast<std::uint64_t>(bold) << 34);
  if (auto it = pairs_.find(key); it != pairs_.end()) return it->second;
  int adjustment = 0;
  const Glyph* a = Find(left, pixelSize, bold);
  const Glyph ga = a != nullptr ? *a : Glyph{};
  const Glyph* b = Find(right, pixelSize, bold);
  TTF_Font* font = FontLibrary::Get(pixelSize, bold, 0);
  if (a != nullptr && b != nullptr && font != nullptr) {
    const std::string pair = Utf8(left) + Utf8(right);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, pair.c_str(), &w, &h) == 0) {
      // The width the pair has with the right glyph's pen moved by k (1/64 pixel), measured the way a
      // string's box is. No move when that already gives the font's own width; otherwise the moves
      // that give it form a run, and the middle of the run nearest to no move is the best guess.
      auto widthWith = [&](int k) {
        const int pen = PenPixel(ga.advance + k);
        const int lo = std::min({0, ga.minX, pen + b->minX});
        const int hi = std::max({ga.maxX, pen + b->maxX, PenPixel(ga.advance + k + b->advance)});
        return hi - lo;
      };
      const int range = widthWith(0) == w ? 0 : 64 * std::max(2, pixelSize / 3);
      int best = 0, bestDistance = -1;
      for (int k = -range; k <= range && range > 0; ++k) {
        if (widthWith(k) != w) continue;
        int end = k;
        while (end + 1 <= range && widthWith(end + 1) == w) ++end;
        const int middle = (k + end) / 2;
        if (bestDistance < 0 || std::abs(middle) < bestDistance) {
          best = middle;
          bestDistance = std::abs(middle);
        }
        k = end;
      }
      adjustment = best;
    }
  }
  pairs_.emplace(key, adjustment);
  return adjustment;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t character, int pixelSize, bool bold, int outline) {
  pixelSize = std::clamp(pixelSize, 1, 4095);
  outline = std::clamp(outline, 0, 255);
  const std::uint64_t key = GlyphKey(character, pixelSize, bold, outline);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second.advance < 0 ? nullptr : &it->second;
  Glyph glyph = Rasterize(character, pixelSize, bold, outline);
  auto it = glyphs_.emplace(key, glyph).first;
  return it->second.advance < 0 ? nullptr : &it->second;
}

bool GlyphAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
  const int needW = w + kGap, needH = h + kGap;
  if (needW > kPageSize || needH > kPageSize) return false;
  for (auto& p : pages_) {
    // The lowest shelf that fits without wasting much height.
    Shelf* best = nullptr;
    for (Shelf& s : p->shelves)
      if (s.height >= needH && s.height <= needH + needH / 3 + 2 && s.x + needW <= kPageSize &&
          (best == nullptr || s.height < best->height))
        best = &s;
    if (best == nullptr && p->nextY + needH <= kPageSize) {
      p->shelves.push_back({p->nextY, needH, 0});
      p->nextY += needH;
      best = &p->shelves.back();
    }
    if (best != nullptr) {
      page = p.get();
      x = best->x;
      y = best->y;
      best->x += needW;
      return true;
    }
  }
  if (static_cast<int>(pages_.size()) >= maxPages_) return false;
  auto fresh = std::make_unique<Page>();
  // Coverage only: drawn as white with that alpha, so filtering at glyph edges never darkens a label.
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kPageSize) * kPageSize, 0);
  fresh->texture =
      std::make_shared<UITexture>(kPageSize, kPageSize, std::move(pixels), UITexture::Format::Coverage);
  pages_.push_back(std::move(fresh));
  return Place(w, h, page, x, y);
}

GlyphAtlas::Glyph GlyphAtlas::Rasterize(char32_t character, int pixelSize, bool bold, int outline) {
  Glyph glyph;
  glyph.advance = -1;  // "no such glyph" until proven otherwise
  TTF_Font* font = FontLibrary::Get(pixelSize, bold, outline);
  if (font == nullptr) return glyph;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  if (TTF_GlyphMetrics32(font, character, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
  // The metrics round the advance up to whole pixels, but a string's pen also carries its fraction:
  // 65 copies of the glyph are 64 advances wider than one, which gives the advance in 1/64 pixel.
  glyph.advance = advance * 64;
  if (outline == 0 && character >= 0x20) {
    const std::string one = Utf8(character);
    std::string many;
    for (int i = 0; i < 65; ++i) many += one;
    int w1 = 0, w65 = 0, h = 0;
    if (TTF_SizeUTF8(font, one.c_str(), &w1, &h) == 0 && TTF_SizeUTF8(font, many.c_str(), &w65, &h) == 0 &&
        std::abs((w65 - w1) - glyph.advance) <= 64)
      glyph.advance = w65 - w1;
  }
  glyph.minX = minx;
  glyph.maxX = maxx;
  SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, character, SDL_Color{255, 255, 255, 255});
  ++rasterized_;
  if (rendered == nullptr) return glyph;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return glyph;
  SDL_LockSurface(argb);
  auto alphaAt = [&](int x, int y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                             y * argb->pitch);
    return static_cast<std::uint8_t>(row[x] >> 24);
  };
  int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
  for (int y = 0; y < argb->h; ++y)
    for (int x = 0; x < argb->w; ++x)
      if (alphaAt(x, y) != 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 >= x0) {
    // The font draws a lone glyph with its pen at max(0, -minx) and the line's top at row 0; an outlined
    // glyph reaches `outline` pixels further up and left than the plain one it sits under.
    glyph.offsetX = x0 - std::max(0, -minx) - outline;
    glyph.offsetY = y0 - outline;
    glyph.width = x1 - x0 + 1;
    glyph.height = y1 - y0 + 1;
    Page* page = nullptr;
    int px = 0, py = 0;
    if (!Place(glyph.width, glyph.height, page, px, py)) {
      // Full: start over. Callers notice through epoch() and lay out again.
      Clear();
      if (!Place(glyph.width, glyph.height, page, px, py)) page = nullptr;
    }
    if (page != nullptr) {
      std::uint8_t* pixels = page->texture->mutablePixels();
      for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
          pixels[static_cast<size_t>(py + y) * kPageSize + static_cast<size_t>(px + x)] =
              alphaAt(x0 + x, y0 + y);
      page->texture->MarkDirty(py, py + glyph.height);
      glyph.page = page->texture.get();
      const float inv = 1.0f / static_cast<float>(kPageSize);
      glyph.uv0 = {static_cast<float>(px) * inv, static_cast<float>(py) * inv};
      glyph.uv1 = {static_cast<float>(px + glyph.width) * inv, static_cast<float>(py + glyph.height) * inv};
    } else {
      glyph.width = glyph.height = 0;
    }
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return glyph;
}

}  // namespace engine
