#include "game/screens/tips/PictureCanvas.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 ab = b - a;
  const float len2 = glm::dot(ab, ab);
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + ab * t));
}

float RoundedBoxDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius) {
  radius = std::min(radius, std::min(half.x, half.y));
  const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(radius);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

std::uint8_t ToByte(float v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

PictureCanvas::PictureCanvas(int width, int height, float designWidth, glm::vec4 fill) {
  image_.width = width;
  image_.height = height;
  image_.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  scale_ = static_cast<float>(width) / designWidth;
  for (std::size_t i = 0; i < image_.pixels.size(); i += 4) {
    image_.pixels[i] = ToByte(fill.x);
    image_.pixels[i + 1] = ToByte(fill.y);
    image_.pixels[i + 2] = ToByte(fill.z);
    image_.pixels[i + 3] = ToByte(fill.w);
  }
}

void PictureCanvas::Blend(int x, int y, glm::vec4 color, float coverage) {
  const float a = color.w * coverage;
  if (a <= 0.0f) return;
  std::uint8_t* p =
      image_.pixels.data() +
      (static_cast<std::size_t>(y) * static_cast<std::size_t>(image_.width) + static_cast<std::size_t>(x)) *
          4;
  const float da = p[3] / 255.0f;
  const float outA = a + da * (1.0f - a);
  for (int c = 0; c < 3; ++c) {
    const float d = p[c] / 255.0f;
    const float v = outA > 0.0f ? (color[c] * a + d * da * (1.0f - a)) / outA : 0.0f;
    p[c] = ToByte(v);
  }
  p[3] = ToByte(outA);
}

template <typename Distance>
void PictureCanvas::Shape(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, Distance distance) {
  // Distances are measured in design units; one picture pixel is 1/scale of them.
  const int x0 = std::max(0, static_cast<int>(std::floor(lo.x * scale_)) - 2);
  const int y0 = std::max(0, static_cast<int>(std::floor(lo.y * scale_)) - 2);
  const int x1 = std::min(image_.width - 1, static_cast<int>(std::ceil(hi.x * scale_)) + 2);
  const int y1 = std::min(image_.height - 1, static_cast<int>(std::ceil(hi.y * scale_)) + 2);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p((static_cast<float>(x) + 0.5f) / scale_, (static_cast<float>(y) + 0.5f) / scale_);
      const float coverage = std::clamp(0.5f - distance(p) * scale_, 0.0f, 1.0f);
      if (coverage > 0.0f) Blend(x, y, color, coverage);
    }
  }
}

void PictureCanvas::VerticalGradient(float y0, float y1, glm::vec4 top, glm::vec4 bottom) {
  for (int y = 0; y < image_.height; ++y) {
    const float dy = (static_cast<float>(y) + 0.5f) / scale_;
    const float t = y1 > y0 ? std::clamp((dy - y0) / (y1 - y0), 0.0f, 1.0f) : 0.0f;
    const glm::vec4 c = top + (bottom - top) * t;
    for (int x = 0; x < image_.width; ++x) Blend(x, y, c, 1.0f);
  }
}

void PictureCanvas::Rect(float x, float y, float w, float h, glm::vec4 color, float radius) {
  const glm::vec2 half(w / 2, h / 2);
  const glm::vec2 centre(x + half.x, y + half.y);
  Shape({x, y}, {x + w, y + h}, color,
        [=](glm::vec2 p) { return RoundedBoxDistance(p, centre, half, radius); });
}

void PictureCanvas::Frame(float x, float y, float w, float h, float lineWidth, glm::vec4 color,
                          float radius) {
  const glm::vec2 half(w / 2, h / 2);
  const glm::vec2 centre(x + half.x, y + half.y);
  const float m = lineWidth / 2;
  Shape({x - m, y - m}, {x + w + m, y + h + m}, color,
        [=](glm::vec2 p) { return std::abs(RoundedBoxDistance(p, centre, half, radius)) - m; });
}

void PictureCanvas::Circle(float cx, float cy, float r, glm::vec4 color) {
  Shape({cx - r, cy - r}, {cx + r, cy + r}, color,
        [=](glm::vec2 p) { return glm::length(p - glm::vec2(cx, cy)) - r; });
}

void PictureCanvas::Ellipse(float cx, float cy, float rx, float ry, glm::vec4 color) {
  Shape({cx - rx, cy - ry}, {cx + rx, cy + ry}, color, [=](glm::vec2 p) {
    // A close-enough distance for soft edges: the scaled circle's, in the smaller radius' units.
    const glm::vec2 q((p.x - cx) / rx, (p.y - cy) / ry);
    return (glm::length(q) - 1.0f) * std::min(rx, ry);
  });
}

void PictureCanvas::Ring(float cx, float cy, float r, float lineWidth, glm::vec4 color) {
  const float m = lineWidth / 2;
  Shape({cx - r - m, cy - r - m}, {cx + r + m, cy + r + m}, color,
        [=](glm::vec2 p) { return std::abs(glm::length(p - glm::vec2(cx, cy)) - r) - m; });
}

void PictureCanvas::Line(glm::vec2 a, glm::vec2 b, float lineWidth, glm::vec4 color) {
  const float m = lineWidth / 2;
  Shape(glm::min(a, b) - glm::vec2(m), glm::max(a, b) + glm::vec2(m), color,
        [=](glm::vec2 p) { return SegmentDistance(p, a, b) - m; });
}

void PictureCanvas::Polygon(const std::vector<glm::vec2>& points, glm::vec4 color) {
  if (points.size() < 3) return;
  glm::vec2 lo = points[0];
  glm::vec2 hi = points[0];
  for (const glm::vec2& p : points) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  Shape(lo, hi, color, [&points](glm::vec2 p) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      const glm::vec2 a = points[j];
      const glm::vec2 b = points[i];
      d = std::min(d, SegmentDistance(p, a, b));
      if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -d : d;
  });
}

void PictureCanvas::Arrow(glm::vec2 a, glm::vec2 b, float lineWidth, glm::vec4 color) {
  const glm::vec2 dir = glm::length(b - a) > 0.0f ? glm::normalize(b - a) : glm::vec2(1, 0);
  const glm::vec2 side(-dir.y, dir.x);
  const float head = lineWidth * 2.6f;
  const glm::vec2 base = b - dir * head * 1.2f;
  Line(a, base, lineWidth, color);
  Polygon({b, base + side * head, base - side * head}, color);
}

void PictureCanvas::Arc(glm::vec2 c, float r, float a0, float a1, float lineWidth, glm::vec4 color) {
  const int steps = std::max(6, static_cast<int>(std::abs(a1 - a0) * r / 12.0f));
  glm::vec2 prev = c + r * glm::vec2(std::cos(a0), std::sin(a0));
  for (int i = 1; i <= steps; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(steps);
    const glm::vec2 next = c + r * glm::vec2(std::cos(a), std::sin(a));
    Line(prev, next, lineWidth, color);
    prev = next;
  }
}

}  // namespace game
