/*
 * Draws styled text runs into one RGBA pixel buffer with SDL_ttf. Split cuts the runs into pieces
 * that may not be broken, and LayOut gives each piece a line and an x and each line its height.
 * Rasterize then renders the pieces and blends them into the buffer. Measure takes the same path
 * but stops before drawing, so both wrap alike. LayOut has to run before PictureSize or any
 * drawing, because they read the positions it writes into the pieces and lines.
 */
#include "engine/ui/TextRasterizer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/ui/FontLibrary.h"

namespace engine {

namespace {

// The smallest unit of wrapping: a word, a single wide character with its attached punctuation, a
// space or a newline. Split fills in the text and style; width, x and line stay 0 until LayOut
// sets them.
struct Piece {
  std::string text;
  TTF_Font* font;
  int fontPx;
  bool bold;
  glm::vec4 color;
  bool space = false;
  bool newline = false;
  int width = 0;
  int x = 0;
  int line = 0;
};

struct Line {
  int width = 0;
  int ascent = 0;
  int height = 0;
  int top = 0;
};

// Length of a character judged from its lead byte alone. A stray continuation byte counts as 1, so
// the scan in Split always moves forward.
size_t Utf8Length(unsigned char c) {
  if (c < 0x80) return 1;
  if ((c >> 5) == 0x6) return 2;
  if ((c >> 4) == 0xE) return 3;
  if ((c >> 3) == 0x1E) return 4;
  return 1;
}

// Characters after which a line may break even without a space: everything outside Latin scripts.
bool BreaksAnywhere(std::string_view ch) { return static_cast<unsigned char>(ch[0]) >= 0xE0; }

// Japanese punctuation that must not start a line.
bool NoLineStart(std::string_view ch) {
  // These are compared as whole UTF-8 strings, so the caller must pass exactly one complete
  // character.
  static const char* kinsoku[] = {"。", "、", "」", "』", "）", "！", "？", "ー", "…", "ゃ", "ゅ", "ょ", "っ"};
  for (const char* k : kinsoku)
    if (ch == k) return true;
  return false;
}

std::vector<Piece> Split(const TextRasterRequest& req) {
  std::vector<Piece> pieces;
  for (const RichTextRun& run : req.runs) {
    int px = static_cast<int>(std::lround(run.size > 0 ? run.size * req.unitScale : req.pixelSize));
    TTF_Font* font = FontLibrary::Get(std::max(1, px), run.bold);
    Piece word{"", font, px, run.bold, run.color};
    // Only the text is cleared, so `word` keeps the run's font and colour, and the newline and
    // space pieces copied from it after a flush start out empty but styled.
    auto flushWord = [&] {
      if (!word.text.empty()) pieces.push_back(word);
      word.text.clear();
    };
    const std::string& t = run.text;
    for (size_t i = 0; i < t.size();) {
      // Clamped to the bytes left, so a character cut off at the end of the run is not read past
      // it.
      size_t n = std::min(Utf8Length(static_cast<unsigned char>(t[i])), t.size() - i);
      std::string_view ch(t.data() + i, n);
      i += n;
      if (ch == "\n") {
        flushWord();
        Piece nl = word;
        nl.newline = true;
        pieces.push_back(nl);
      } else if (ch == " ") {
        flushWord();
        Piece sp = word;
        sp.text = " ";
        sp.space = true;
        pieces.push_back(sp);
      } else if (BreaksAnywhere(ch)) {
        if (NoLineStart(ch) && !word.text.empty()) {
          word.text += ch;
          flushWord();
        } else if (NoLineStart(ch) && !pieces.empty() && !pieces.back().space && !pieces.back().newline) {
          // Joining the mark to the piece before it leaves LayOut no place to break between them.
          // That piece may come from an earlier run, and the mark then takes that run's style.
          pieces.back().text += ch;
        } else {
          flushWord();
          word.text = ch;
          flushWord();
        }
      } else {
        word.text += ch;
      }
    }
    // A run's end also ends the word, so a line may wrap where the style changes even without a
    // space.
    flushWord();
  }
  return pieces;
}

std::vector<Line> LayOut(std::vector<Piece>& pieces, const TextRasterRequest& req) {
  std::vector<Line> lines(1);
  int x = 0;
  for (Piece& p : pieces) {
    if (p.font == nullptr) continue;
    int w = 0, h = 0;
    if (!p.newline) TTF_SizeUTF8(p.font, p.text.c_str(), &w, &h);
    p.width = w;
    Line* line = &lines.back();
    // With maxWidth 100 and x at 60, a 40-pixel word stays and a 41-pixel one wraps. Requiring x >
    // 0 lets a word wider than the limit sit alone on a line instead of wrapping forever.
    bool overflow = req.maxWidth > 0 && x > 0 && x + w > req.maxWidth + 0.5f && !p.space;
    if (p.newline || overflow) {
      lines.emplace_back();
      line = &lines.back();
      x = 0;
      if (p.newline) continue;
    }
    // Spaces at the start of any line but the first take no room, so wrapped text begins flush
    // with the edge.
    if (p.space && x == 0 && lines.size() > 1) {
      p.width = 0;
      p.line = static_cast<int>(lines.size()) - 1;
      continue;
    }
    p.x = x;
    p.line = static_cast<int>(lines.size()) - 1;
    x += w;
    // A space advances x but not the line's width, so trailing spaces do not shift centred or
    // right-aligned text. The next word's x includes the space again.
    line->width = std::max(line->width, p.space ? line->width : x);
    line->ascent = std::max(line->ascent, TTF_FontAscent(p.font));
    line->height = std::max(line->height, TTF_FontLineSkip(p.font));
  }
  int top = 0;
  int fallbackHeight = 0;
  if (TTF_Font* base = FontLibrary::Get(std::max(1, static_cast<int>(std::lround(req.pixelSize))), false)) {
    fallbackHeight = TTF_FontLineSkip(base);
    for (Line& l : lines)
      if (l.height == 0) {
        // Lines without any placed piece, such as a blank one between two newlines, get the height
        // of the base font.
        l.height = fallbackHeight;
        l.ascent = TTF_FontAscent(base);
      }
  }
  for (Line& l : lines) {
    l.top = top;
    top += static_cast<int>(std::lround(l.height * req.lineSpacing));
  }
  return lines;
}

void BlendOver(TextRaster& out, SDL_Surface* glyphs, int ox, int oy, glm::vec4 color) {
  SDL_LockSurface(glyphs);
  for (int y = 0; y < glyphs->h; ++y) {
    int ty = oy + y;
    if (ty < 0 || ty >= out.height) continue;
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(glyphs->pixels) +
                                                             static_cast<size_t>(y) * glyphs->pitch);
    for (int x = 0; x < glyphs->w; ++x) {
      int tx = ox + x;
      if (tx < 0 || tx >= out.width) continue;
      float a = static_cast<float>((row[x] >> 24) & 0xFF) / 255.0f * color.w;
      // Skipping zero alpha also keeps `oa` above zero for the division below.
      if (a <= 0.0f) continue;
      std::uint8_t* d = &out.rgba[(static_cast<size_t>(ty) * out.width + tx) * 4];
      float da = d[3] / 255.0f;
      float oa = a + da * (1 - a);
      for (int c = 0; c < 3; ++c) {
        float dc = d[c] / 255.0f;
        // Source-over with straight alpha. White at a = 0.5 over opaque black gives oa = 1 and v =
        // 0.5, stored as 128.
        float v = (color[c] * a + dc * da * (1 - a)) / oa;
        d[c] = static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
      }
      d[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }
  }
  SDL_UnlockSurface(glyphs);
}

glm::ivec2 PictureSize(const std::vector<Line>& lines, const TextRasterRequest& req) {
  int w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  // Line spacing is not added below the last line: two 40-pixel lines at spacing 1.5 have tops 0
  // and 60, so the height is 100.
  int h = lines.empty() ? 0 : lines.back().top + lines.back().height;
  return {w + 2 * req.outline, h + 2 * req.outline};
}

}  // namespace

glm::vec2 TextRasterizer::Measure(const TextRasterRequest& req) {
  std::vector<Piece> pieces = Split(req);
  std::vector<Line> lines = LayOut(pieces, req);
  glm::ivec2 size = PictureSize(lines, req);
  return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

TextRaster TextRasterizer::Rasterize(const TextRasterRequest& req) {
  std::vector<Piece> pieces = Split(req);
  std::vector<Line> lines = LayOut(pieces, req);
  glm::ivec2 size = PictureSize(lines, req);
  TextRaster out;
  out.width = std::max(1, size.x);
  out.height = std::max(1, size.y);
  out.lines = static_cast<int>(lines.size());
  out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
  for (size_t i = 0; i < out.rgba.size(); i += 4) {
    // Transparent texels carry the text's colour so filtering at glyph edges does not darken them.
    out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;
  }
  auto lineX = [&](const Piece& p) {
    const Line& l = lines[static_cast<size_t>(p.line)];
    int maxW = size.x - 2 * req.outline;
    return req.outline + static_cast<int>(std::lround((maxW - l.width) * req.horizontalAlign)) + p.x;
  };
  // Pieces of different sizes share a baseline: in a line of ascent 40, a piece of ascent 25
  // starts 15 pixels lower.
  auto lineY = [&](const Piece& p) {
    const Line& l = lines[static_cast<size_t>(p.line)];
    return req.outline + l.top + (l.ascent - TTF_FontAscent(p.font));
  };
  // Pass 0 draws every outline before pass 1 draws any fill, so a piece's outline cannot cover its
  // neighbour's letters.
  for (int pass = req.outline > 0 ? 0 : 1; pass < 2; ++pass) {
    for (const Piece& p : pieces) {
      if (p.font == nullptr || p.newline || p.space || p.text.empty()) continue;
      TTF_Font* font = pass == 0 ? FontLibrary::Get(p.fontPx, p.bold, req.outline) : p.font;
      if (font == nullptr) continue;
      SDL_Surface* s = TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{255, 255, 255, 255});
      if (s == nullptr) continue;
      // BlendOver reads alpha from the top byte of 32-bit pixels, which this format guarantees.
      SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(s);
      if (argb == nullptr) continue;
      // The outlined surface is larger by the outline on each side, so it moves back by that much
      // to stay centred under the fill.
      int ox = lineX(p) - (pass == 0 ? req.outline : 0);
      int oy = lineY(p) - (pass == 0 ? req.outline : 0);
      glm::vec4 color = pass == 0 ? glm::vec4(glm::vec3(req.outlineColor), req.outlineColor.w * p.color.w) : p.color;
      BlendOver(out, argb, ox, oy, color);
      SDL_FreeSurface(argb);
    }
  }
  return out;
}

}  // namespace engine
