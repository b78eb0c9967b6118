#include "engine/render/StatsOverlay.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct Glyph {
  char c;
  const char* rows[5];  // top row first; '#' is a lit pixel
};

constexpr Glyph kGlyphs[] = {
    {'0', {"###", "#.#", "#.#", "#.#", "###"}},           {'1', {".#.", "##.", ".#.", ".#.", "###"}},
    {'2', {"###", "..#", "###", "#..", "###"}},           {'3', {"###", "..#", ".##", "..#", "###"}},
    {'4', {"#.#", "#.#", "###", "..#", "..#"}},           {'5', {"###", "#..", "###", "..#", "###"}},
    {'6', {"###", "#..", "###", "#.#", "###"}},           {'7', {"###", "..#", "..#", ".#.", ".#."}},
    {'8', {"###", "#.#", "###", "#.#", "###"}},           {'9', {"###", "#.#", "###", "..#", "###"}},
    {'.', {"...", "...", "...", "...", ".#."}},           {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
    {'D', {"##.", "#.#", "#.#", "#.#", "##."}},           {'E', {"###", "#..", "##.", "#..", "###"}},
    {'F', {"###", "#..", "##.", "#..", "#.."}},           {'G', {"###", "#..", "#.#", "#.#", "###"}},
    {'M', {"#...#", "##.##", "#.#.#", "#...#", "#...#"}}, {'O', {"###", "#.#", "#.#", "#.#", "###"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},           {'S', {"###", "#..", "###", "..#", "###"}},
    {'T', {"###", ".#.", ".#.", ".#.", ".#."}},           {'V', {"#.#", "#.#", "#.#", "#.#", ".#."}},
    {'W', {"#...#", "#...#", "#.#.#", "##.##", "#...#"}},
};

const Glyph* GlyphOf(char c) {
  for (const Glyph& g : kGlyphs)
    if (g.c == c) return &g;
  return nullptr;
}

}  // namespace

float StatsOverlay::DrawText(std::string_view text, float x, float y, const glm::vec4& color,
                             OverlayList& out) {
  const float start = x;
  for (char c : text) {
    const Glyph* glyph = GlyphOf(c);
    int width = 3;
    if (glyph != nullptr) {
      width = static_cast<int>(std::char_traits<char>::length(glyph->rows[0]));
      for (int row = 0; row < 5; ++row) {
        for (int col = 0; col < width; ++col) {
          if (glyph->rows[row][col] != '#') continue;
          out.AddRect({x + col * kScale, y + (4 - row) * kScale, kScale, kScale}, color);
        }
      }
    }
    x += (width + 1) * kScale;
  }
  return x - start;
}

void StatsOverlay::Draw(const FrameStats& stats, OverlayList& out) {
  if (stats.empty()) return;
  constexpr float kMargin = 8.0f, kPad = 6.0f, kGraphHeight = 60.0f, kBarWidth = 2.0f;
  constexpr double kGraphSeconds = 0.050;  // the graph's top: 50 ms
  constexpr std::size_t kBars = 150;
  const glm::vec4 kText(1.0f), kPanel(0.0f, 0.0f, 0.0f, 0.6f);

  char line1[64], line2[64];
  std::snprintf(line1, sizeof line1, "FRAME %.1f MS  AVG %.1f", stats.last().seconds * 1000.0,
                stats.averageSeconds() * 1000.0);
  std::snprintf(line2, sizeof line2, "WORST %.1f MS  DRAWS %d", stats.worstSeconds() * 1000.0,
                stats.last().drawCalls);
  const float lineHeight = 5 * kScale + kPad;
  const float width = std::max(kBars * kBarWidth, 26 * 4 * kScale);
  const float height = kGraphHeight + 2 * lineHeight + kPad;
  out.AddRect({kMargin, kMargin, width + 2 * kPad, height + kPad}, kPanel);

  // One bar per frame, newest on the right; green within a 60 Hz frame, orange within two, red beyond.
  const auto& frames = stats.frames();
  const std::size_t shown = std::min(kBars, frames.size());
  const float graphX = kMargin + kPad + width - static_cast<float>(shown) * kBarWidth;
  const float graphY = kMargin + kPad;
  for (std::size_t i = 0; i < shown; ++i) {
    const double seconds = frames[frames.size() - shown + i].seconds;
    const float h = static_cast<float>(std::min(1.0, seconds / kGraphSeconds)) * kGraphHeight;
    const glm::vec4 color = seconds <= 1.0 / 60.0   ? glm::vec4(0.3f, 0.9f, 0.3f, 1.0f)
                            : seconds <= 2.0 / 60.0 ? glm::vec4(1.0f, 0.7f, 0.2f, 1.0f)
                                                    : glm::vec4(1.0f, 0.3f, 0.3f, 1.0f);
    out.AddRect({graphX + static_cast<float>(i) * kBarWidth, graphY, kBarWidth, std::max(1.0f, h)}, color);
  }
  const float sixtyHz = graphY + static_cast<float>((1.0 / 60.0) / kGraphSeconds) * kGraphHeight;
  out.AddRect({kMargin + kPad, sixtyHz, width, 1.0f}, glm::vec4(1.0f, 1.0f, 1.0f, 0.5f));

  const float textX = kMargin + kPad;
  DrawText(line2, textX, graphY + kGraphHeight + kPad, kText, out);
  DrawText(line1, textX, graphY + kGraphHeight + kPad + lineHeight, kText, out);
}

}  // namespace engine
