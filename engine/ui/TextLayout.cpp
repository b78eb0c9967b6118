#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/LineBreaks.h"

namespace engine {

namespace {

struct Piece {
  std::u32string text;
  int fontPx = 0;
  bool bold = false;
  glm::vec4 color{1};
  bool space = false;
  bool newline = false;
  bool joinsPrevious = false;  // no line may break between this piece and the one before
  int width = 0;
  int penStart = 0;  // where the pen starts inside the piece's box (a glyph may reach left of it)
  int x = 0;
  int line = 0;
};

struct Line {
  int width = 0;
  int ascent = 0;
  int height = 0;
  int top = 0;
};

// One character of UTF-8 at `i`; a malformed byte stands for itself so nothing is silently lost.
char32_t NextCodepoint(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  if (i + n > s.size()) n = 1;
  char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
  for (size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      n = 1;
      cp = c;
      break;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  i += n;
  return cp;
}

std::vector<Piece> Split(const TextLayoutRequest& req) {
  // The whole text as characters with the run each came from, so a line's breaks are found across
  // changes of style ("<b>1</b>分" stays one word).
  std::u32string all;
  std::vector<size_t> runOf;
  for (size_t r = 0; r < req.runs.size(); ++r) {
    const std::string& t = req.runs[r].text;
    for (size_t i = 0; i < t.size();) {
      all.push_back(NextCodepoint(t, i));
      runOf.push_back(r);
    }
  }
  const std::vector<bool> breaks = LineBreaks::Opportunities(all);
  std::vector<Piece> pieces;
  Piece word;
  size_t wordRun = 0;
  auto flushWord = [&] {
    if (!word.text.empty()) pieces.push_back(word);
    word.text.clear();
  };
  for (size_t i = 0; i < all.size(); ++i) {
    const RichTextRun& run = req.runs[runOf[i]];
    const int px =
        std::max(1, static_cast<int>(std::lround(run.size > 0 ? run.size * req.unitScale : req.pixelSize)));
    const Piece style{U"", px, run.bold, run.color};
    const char32_t ch = all[i];
    if (ch == U'\n' || ch == U' ') {
      flushWord();
      Piece mark = style;
      mark.newline = ch == U'\n';
      mark.space = ch == U' ';
      if (mark.space) mark.text = U" ";
      pieces.push_back(mark);
      continue;
    }
    if (!word.text.empty() && (breaks[i] || runOf[i] != wordRun)) flushWord();
    if (word.text.empty()) {
      word = style;
      wordRun = runOf[i];
      word.joinsPrevious = !breaks[i] && !pieces.empty() && !pieces.back().space && !pieces.back().newline;
    }
    word.text += ch;
  }
  flushWord();
  return pieces;
}

// The piece's box as the font measures a string: from the leftmost ink (or the pen start) to the
// rightmost ink (or the pen end).
void Measure(Piece& p, GlyphAtlas& atlas) {
  int pen = 0, left = 0, right = 0;  // pen in 1/64 pixel
  char32_t previous = 0;
  for (char32_t ch : p.text) {
    if (previous != 0) pen += atlas.PairAdjustment(previous, ch, p.fontPx, p.bold);
    const GlyphAtlas::Glyph* g = atlas.Find(ch, p.fontPx, p.bold);
    if (g == nullptr) continue;
    previous = ch;
    left = std::min(left, PenPixel(pen) + g->minX);
    right = std::max(right, PenPixel(pen) + g->maxX);
    pen += g->advance;
  }
  right = std::max(right, PenPixel(pen));
  p.width = right - left;
  p.penStart = -left;
}

// A word wider than a whole line (a folder path, a web address) is cut where it reaches the edge,
// instead of running past it where nobody can read it: piece `i` keeps the longest head that fits (at
// least one character; where it can, one ending where LineBreaks::MayCut allows), and the rest follows as a
// piece of its own, to be laid out (and cut) next.
void CutAtLineWidth(std::vector<Piece>& pieces, size_t i, const TextLayoutRequest& req, GlyphAtlas& atlas) {
  Piece head = pieces[i];
  const std::u32string& text = pieces[i].text;
  size_t n = 1, cut = 0;  // the longest head that fits, and the longest that also ends where a cut reads well
  for (size_t k = 2; k < text.size(); ++k) {
    head.text = text.substr(0, k);
    Measure(head, atlas);
    if (head.width > req.maxWidth + 0.5f) break;
    n = k;
    if (LineBreaks::MayCut(text[k - 1], text[k])) cut = k;
  }
  if (cut > 0) n = cut;
  Piece rest = pieces[i];
  rest.text.erase(0, n);
  rest.joinsPrevious = true;
  pieces[i].text.resize(n);
  Measure(pieces[i], atlas);
  pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
}

std::vector<Line> LayOut(std::vector<Piece>& pieces, const TextLayoutRequest& req, GlyphAtlas& atlas) {
  std::vector<Line> lines(1);
  int x = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const GlyphAtlas::LineMetrics metrics = atlas.Metrics(pieces[i].fontPx, pieces[i].bold);
    if (metrics.lineSkip == 0) continue;  // no font
    int w = 0;
    if (!pieces[i].newline) {
      Measure(pieces[i], atlas);
      const Piece& measured = pieces[i];
      if (req.maxWidth > 0 && !measured.space && measured.text.size() > 1 &&
          measured.width > req.maxWidth + 0.5f)
        CutAtLineWidth(pieces, i, req, atlas);
      w = pieces[i].width;
    }
    // A word made of several styled pieces goes down to the next line as a whole.
    int span = w;
    if (!pieces[i].joinsPrevious)
      for (size_t k = i + 1; k < pieces.size() && pieces[k].joinsPrevious; ++k) {
        Measure(pieces[k], atlas);
        span += pieces[k].width;
      }
    Piece& p = pieces[i];
    Line* line = &lines.back();
    bool overflow = req.maxWidth > 0 && x > 0 && x + span > req.maxWidth + 0.5f && !p.space;
    if (p.newline || overflow) {
      lines.emplace_back();
      line = &lines.back();
      x = 0;
      if (p.newline) continue;
    }
    if (p.space && x == 0 && lines.size() > 1) {
      p.width = 0;
      p.line = static_cast<int>(lines.size()) - 1;
      continue;
    }
    p.x = x;
    p.line = static_cast<int>(lines.size()) - 1;
    x += w;
    line->width = std::max(line->width, p.space ? line->width : x);
    line->ascent = std::max(line->ascent, metrics.ascent);
    line->height = std::max(line->height, metrics.lineSkip);
  }
  int top = 0;
  const GlyphAtlas::LineMetrics base =
      atlas.Metrics(std::max(1, static_cast<int>(std::lround(req.pixelSize))), false);
  for (Line& l : lines)
    if (l.height == 0) {
      l.height = base.lineSkip;
      l.ascent = base.ascent;
    }
  for (Line& l : lines) {
    l.top = top;
    top += static_cast<int>(std::lround(l.height * req.lineSpacing));
  }
  return lines;
}

glm::ivec2 BoxSize(const std::vector<Line>& lines, const TextLayoutRequest& req) {
  int w = 0;
  for (const Line& l : lines) w = std::max(w, l.width);
  int h = lines.empty() ? 0 : lines.back().top + lines.back().height;
  return {w + 2 * req.outline, h + 2 * req.outline};
}

// A label showing a number (a time, a speed, a count) will show other numbers soon, most likely on a
// later frame of a race: give its size every digit and the marks numbers are written with now.
void PrepareNumerals(const std::vector<Piece>& pieces, int outline, GlyphAtlas& atlas) {
  static constexpr char32_t kNumerals[] = U"0123456789:.,-+/%";
  const Piece* last = nullptr;
  for (const Piece& p : pieces) {
    if (last != nullptr && last->fontPx == p.fontPx && last->bold == p.bold) continue;
    if (std::none_of(p.text.begin(), p.text.end(), [](char32_t c) { return c >= U'0' && c <= U'9'; }))
      continue;
    last = &p;
    for (const char32_t* c = kNumerals; *c != 0; ++c) {
      atlas.Find(*c, p.fontPx, p.bold);
      if (outline > 0) atlas.Find(*c, p.fontPx, p.bold, outline);
    }
  }
}

TextLayoutResult BuildOnce(const TextLayoutRequest& req, GlyphAtlas& atlas) {
  TextLayoutResult out;
  out.atlasEpoch = atlas.epoch();
  std::vector<Piece> pieces = Split(req);
  PrepareNumerals(pieces, req.outline, atlas);
  std::vector<Line> lines = LayOut(pieces, req, atlas);
  const glm::ivec2 size = BoxSize(lines, req);
  out.width = size.x;
  out.height = size.y;
  out.lines = static_cast<int>(lines.size());
  const int innerWidth = size.x - 2 * req.outline;
  for (int pass = req.outline > 0 ? 0 : 1; pass < 2; ++pass) {
    for (const Piece& p : pieces) {
      if (p.newline || p.space || p.text.empty()) continue;
      const Line& l = lines[static_cast<size_t>(p.line)];
      const int origin = req.outline +
                         static_cast<int>(std::lround((innerWidth - l.width) * req.horizontalAlign)) + p.x +
                         p.penStart;
      int pen = 0;  // 1/64 pixel from the origin
      const int top = req.outline + l.top + (l.ascent - atlas.Metrics(p.fontPx, p.bold).ascent);
      const glm::vec4 color =
          pass == 0 ? glm::vec4(glm::vec3(req.outlineColor), req.outlineColor.w * p.color.w) : p.color;
      char32_t previous = 0;
      for (char32_t ch : p.text) {
        if (previous != 0) pen += atlas.PairAdjustment(previous, ch, p.fontPx, p.bold);
        const GlyphAtlas::Glyph* plain = atlas.Find(ch, p.fontPx, p.bold);
        if (plain == nullptr) continue;
        previous = ch;
        const int advance = plain->advance;
        const GlyphAtlas::Glyph* g = pass == 0 ? atlas.Find(ch, p.fontPx, p.bold, req.outline) : plain;
        if (g != nullptr && g->page != nullptr) {
          LaidGlyph q;
          q.rect = {static_cast<float>(origin + PenPixel(pen) + g->offsetX),
                    static_cast<float>(top + g->offsetY), static_cast<float>(g->width),
                    static_cast<float>(g->height)};
          q.uv0 = g->uv0;
          q.uv1 = g->uv1;
          q.color = color;
          q.page = g->page;
          out.glyphs.push_back(q);
        }
        pen += advance;
      }
    }
  }
  return out;
}

}  // namespace

TextLayoutResult TextLayout::Build(const TextLayoutRequest& req) {
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  TextLayoutResult out = BuildOnce(req, atlas);
  // The atlas filled up and started over half-way: the earlier glyphs' pages are gone, so lay out again
  // on the fresh pages (a single label always fits on one).
  if (out.atlasEpoch != atlas.epoch()) out = BuildOnce(req, atlas);
  return out;
}

glm::vec2 TextLayout::Measure(const TextLayoutRequest& req) {
  GlyphAtlas& atlas = GlyphAtlas::Shared();
  std::vector<Piece> pieces = Split(req);
  std::vector<Line> lines = LayOut(pieces, req, atlas);
  const glm::ivec2 size = BoxSize(lines, req);
  return {static_cast<float>(size.x), static_cast<float>(size.y)};
}

}  // namespace engine
