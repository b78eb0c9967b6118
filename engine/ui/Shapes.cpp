#include "engine/ui/Shapes.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

namespace engine {

namespace {
// Shapes are drawn at twice their canvas size so they stay smooth on windows larger than 1080 lines.
constexpr float kOversample = 2.0f;

// Entries are never removed, so keep to a few fixed parameters: a radius animated every frame
// would add a sprite for each value.
std::map<std::string, SpritePtr>& Cache() {
  static std::map<std::string, SpritePtr> cache;
  return cache;
}

// The key must hold every parameter that affects the picture, or different shapes would share one
// sprite.
SpritePtr Cached(const std::string& key, const std::function<SpritePtr()>& make) {
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  SpritePtr sprite = make();
  cache.emplace(key, sprite);
  return sprite;
}

SpritePtr MakeSprite(int w, int h, std::vector<std::uint8_t> rgba, float border) {
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<UITexture>(w, h, std::move(rgba));
  sprite->border = glm::vec4(border);
  sprite->pixelsPerUnit = kOversample;
  return sprite;
}
}  // namespace

std::vector<std::uint8_t> Shapes::Paint(int w, int h, const std::function<float(float, float)>& coverage) {
  // Everything starts at 255 and only alpha is overwritten, which leaves the colour white.
  std::vector<std::uint8_t> rgba(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The coverage functions below rely on this clamp, as their distances run far outside 0..1.
      float a = std::clamp(coverage(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
      rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<std::uint8_t>(std::lround(a * 255));
    }
  return rgba;
}

// Negative inside, zero on the edge. For a 10 by 10 half size and radius 4, the point (10, 0)
// gives qx 4 and qy -6, so 4 + 0 - 4 = 0; the centre gives 0 - 6 - 4 = -10.
float Shapes::RoundedBoxDistance(float px, float py, float halfW, float halfH, float radius) {
  float qx = std::abs(px) - halfW + radius;
  float qy = std::abs(py) - halfH + radius;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

SpritePtr Shapes::RoundedRect(float radius) {
  return Cached("rr" + std::to_string(radius), [radius] {
    float r = std::max(1.0f, radius * kOversample);
    // Radius 8 gives r 16, size 36 and border 17, leaving a two-pixel middle to stretch.
    int size = static_cast<int>(std::ceil(r)) * 2 + 4;
    float half = size * 0.5f;
    auto rgba = Paint(size, size, [&](float x, float y) {
      // Adding half a pixel spreads the edge over one pixel, with half coverage exactly on the
      // outline.
      return 0.5f - RoundedBoxDistance(x - half, y - half, half, half, r);
    });
    return MakeSprite(size, size, std::move(rgba), std::ceil(r) + 1);
  });
}

SpritePtr Shapes::RoundedFrame(float radius, float width) {
  return Cached("rf" + std::to_string(radius) + "/" + std::to_string(width), [radius, width] {
    float r = std::max(1.0f, radius * kOversample);
    float wpx = width * kOversample;
    int size = static_cast<int>(std::ceil(std::max(r, wpx))) * 2 + 4;
    float half = size * 0.5f;
    auto rgba = Paint(size, size, [&](float x, float y) {
      float d = RoundedBoxDistance(x - half, y - half, half, half, r);
      // The first term fades the outer edge and the second the inner one, wpx further in; the
      // smaller wins, leaving only the band between.
      return std::min(0.5f - d, 0.5f + d + wpx);
    });
    return MakeSprite(size, size, std::move(rgba), std::ceil(std::max(r, wpx)) + 1);
  });
}

SpritePtr Shapes::Shadow(float radius, float blur) {
  return Cached("sh" + std::to_string(radius) + "/" + std::to_string(blur), [radius, blur] {
    float r = std::max(1.0f, radius * kOversample);
    float b = std::max(1.0f, blur * kOversample);
    int size = static_cast<int>(std::ceil(r + 2 * b)) * 2 + 4;
    float half = size * 0.5f;
    auto rgba = Paint(size, size, [&](float x, float y) {
      // The box is inset by b so that the fade, which reaches b to either side of its edge, ends
      // at zero on the picture's border.
      float d = RoundedBoxDistance(x - half, y - half, half - b, half - b, r);
      // A smooth falloff that reads like a gaussian shadow.
      float t = std::clamp(0.5f - d / (2 * b), 0.0f, 1.0f);
      return t * t * (3 - 2 * t);
    });
    return MakeSprite(size, size, std::move(rgba), std::ceil(r + 2 * b) + 1);
  });
}

SpritePtr Shapes::Circle() {
  return Cached("circle", [] {
    int size = 128;
    float half = size * 0.5f;
    auto rgba =
        Paint(size, size, [&](float x, float y) { return half - std::hypot(x - half, y - half) + 0.5f - 1; });
    return MakeSprite(size, size, std::move(rgba), 0);
  });
}

SpritePtr Shapes::Ring(float thickness) {
  return Cached("ring" + std::to_string(thickness), [thickness] {
    int size = 128;
    // A thickness of 0.25 gives outer 63 and inner 47.25.
    float half = size * 0.5f, outer = half - 1, inner = outer * (1 - thickness);
    auto rgba = Paint(size, size, [&](float x, float y) {
      float d = std::hypot(x - half, y - half);
      return std::min(outer - d + 0.5f, d - inner + 0.5f);
    });
    return MakeSprite(size, size, std::move(rgba), 0);
  });
}

SpritePtr Shapes::VerticalGradient(float topAlpha, float bottomAlpha) {
  return Cached("vg" + std::to_string(topAlpha) + "/" + std::to_string(bottomAlpha), [topAlpha, bottomAlpha] {
    int h = 64;
    // Four columns are enough since alpha varies only with y. Rows are sampled at their centres,
    // so 1 to 0 really runs from about 0.992 to 0.008.
    auto rgba = Paint(4, h, [&](float, float y) { return topAlpha + (bottomAlpha - topAlpha) * (y / h); });
    return MakeSprite(4, h, std::move(rgba), 0);
  });
}

}  // namespace engine
