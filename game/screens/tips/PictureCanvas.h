#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/render/ImageIO.h"

namespace game {

// A small painter for the pictures drawn in code: soft-edged shapes blended over one another on an
// RGBA picture. Coordinates are in a design space of `designWidth` wide, scaled to the picture's real
// width, with y growing downwards; colours are straight RGBA in 0..1.
class PictureCanvas {
 public:
  PictureCanvas(int width, int height, float designWidth, glm::vec4 fill);

  int width() const { return image_.width; }
  int height() const { return image_.height; }
  // The design-space height matching the picture's aspect.
  float designHeight() const { return static_cast<float>(image_.height) / scale_; }

  // Top to bottom from `top` to `bottom` between design rows y0 and y1 (held beyond them).
  void VerticalGradient(float y0, float y1, glm::vec4 top, glm::vec4 bottom);
  void Rect(float x, float y, float w, float h, glm::vec4 color, float radius = 0.0f);
  void Frame(float x, float y, float w, float h, float lineWidth, glm::vec4 color, float radius = 0.0f);
  void Circle(float cx, float cy, float r, glm::vec4 color);
  void Ellipse(float cx, float cy, float rx, float ry, glm::vec4 color);
  void Ring(float cx, float cy, float r, float lineWidth, glm::vec4 color);
  void Line(glm::vec2 a, glm::vec2 b, float lineWidth, glm::vec4 color);
  // A closed polygon, its corners in order (either winding).
  void Polygon(const std::vector<glm::vec2>& points, glm::vec4 color);
  // An arrow from `a` to `b`: a shaft and a triangular head.
  void Arrow(glm::vec2 a, glm::vec2 b, float lineWidth, glm::vec4 color);
  // An arc of a circle from angle a0 to a1 (radians, clockwise on screen as y grows down).
  void Arc(glm::vec2 c, float r, float a0, float a1, float lineWidth, glm::vec4 color);

  engine::PixelImage Take() { return std::move(image_); }

 private:
  template <typename Distance>
  void Shape(glm::vec2 lo, glm::vec2 hi, glm::vec4 color, Distance distance);
  void Blend(int x, int y, glm::vec4 color, float coverage);

  engine::PixelImage image_;
  float scale_ = 1.0f;
};

}  // namespace game
