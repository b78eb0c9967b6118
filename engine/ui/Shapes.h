#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/Sprite.h"

namespace engine {

// Soft-edged shapes drawn by code into sprites, so panels, pills, dots and shadows need no picture files.
// Each is made once per set of parameters and shared.
class Shapes {
 public:
  // A white rounded rectangle, nine-sliced, whose corners are `radius` canvas units when drawn.
  static SpritePtr RoundedRect(float radius);
  // A white rounded rectangle outline `width` units thick.
  static SpritePtr RoundedFrame(float radius, float width);
  // A blurred rounded rectangle for drop shadows; draw it a little larger than the panel it sits under.
  static SpritePtr Shadow(float radius, float blur);
  static SpritePtr Circle();
  static SpritePtr Ring(float thickness);  // thickness as a fraction of the radius
  // A vertical white-to-transparent-white gloss for the top half of buttons.
  static SpritePtr VerticalGradient(float topAlpha, float bottomAlpha);

  // Builds an RGBA picture from a coverage function: f(x, y) in pixel centres returns alpha 0..1.
  static std::vector<std::uint8_t> Paint(int w, int h, const std::function<float(float, float)>& coverage);
  // Signed distance from a point to a rounded box centred at the origin with half size `half`.
  static float RoundedBoxDistance(float px, float py, float halfW, float halfH, float radius);
};

}  // namespace engine
