#include "game/screens/home/GaragePicture.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/render/ImageIO.h"
#include "game/looks/PaintedPictures.h"

namespace game {

namespace {

constexpr float FLOOR_LINE = GaragePicture::FLOOR_LINE;
constexpr int WIDTH = GaragePicture::WIDTH;
constexpr int HEIGHT = GaragePicture::HEIGHT;

using Colour = glm::vec3;

using engine::PixelImage;

Colour Hex(unsigned rgb) {
  return Colour((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff) / 255.0f;
}

float Smooth(float edge0, float edge1, float x) {
  float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Inside the box [x0, x1] × [y0, y1] (shares of width and height), with a soft edge `soft`.
float InBox(float u, float v, float x0, float y0, float x1, float y1, float soft = 0.002f) {
  return Smooth(x0 - soft, x0 + soft, u) * (1.0f - Smooth(x1 - soft, x1 + soft, u)) *
         Smooth(y0 - soft, y0 + soft, v) * (1.0f - Smooth(y1 - soft, y1 + soft, v));
}

Colour Wall(float u, float v) {
  // Vertical planks, each a touch lighter or darker, with a dark gap between them.
  const float plank = u * 22.0f;
  const int index = static_cast<int>(std::floor(plank));
  const float shade = 0.96f + 0.05f * std::sin(static_cast<float>(index) * 12.9898f);
  const float gap = 1.0f - 0.35f * (1.0f - Smooth(0.0f, 0.05f, plank - static_cast<float>(index)));
  Colour c = Hex(0xf1e7c9) * shade * gap;
  // Green skirting along the floor, with a light top edge.
  const float skirt = FLOOR_LINE - 0.055f;
  if (v > skirt) c = Hex(0x3e8e2f) * (v < skirt + 0.006f ? 1.35f : 1.0f);
  // Warm light falling from above the door.
  c *= 0.86f + 0.18f * (1.0f - std::abs(u - 0.5f) * 1.4f) * (1.0f - v / FLOOR_LINE * 0.5f);
  return c;
}

Colour Outside(float u, float v) {
  // Sky over a striped, freshly mown lawn with a hedge line.
  const float horizon = 0.26f;
  if (v < horizon) return glm::mix(Hex(0x6fb6ef), Hex(0xcfe8f8), Smooth(0.05f, horizon, v));
  if (v < horizon + 0.018f) return Hex(0x2f7a25);
  const float stripe = std::fmod(std::abs(u - 0.5f) * 18.0f / (0.4f + v), 2.0f) < 1.0f ? 1.0f : 0.86f;
  return Hex(0x74c04f) * stripe;
}

Colour Door(float u, float v, Colour behind) {
  constexpr float x0 = 0.33f, x1 = 0.67f, y0 = 0.07f;
  const float y1 = FLOOR_LINE;
  const float frame = 0.012f;
  if (InBox(u, v, x0, y0, x1, y1) > 0.5f) {
    Colour c = Outside(u, v);
    // The rolled-up door under the lintel, slat by slat.
    if (v < y0 + 0.06f) c = Hex(0xb8c2b0) * (std::fmod((v - y0) * 160.0f, 1.0f) < 0.75f ? 1.0f : 0.8f);
    return c;
  }
  if (InBox(u, v, x0 - frame, y0 - frame, x1 + frame, y1) > 0.5f) return Hex(0x2f6b25);
  return behind;
}

Colour Pegboard(float u, float v, Colour behind) {
  constexpr float x0 = 0.05f, x1 = 0.25f, y0 = 0.205f, y1 = 0.335f;
  if (InBox(u, v, x0, y0, x1, y1) < 0.5f) return behind;
  Colour c = Hex(0xc79a5f);
  const float hx = std::fmod((u - x0) * 90.0f, 1.0f), hy = std::fmod((v - y0) * 160.0f, 1.0f);
  if (glm::length(glm::vec2(hx - 0.5f, (hy - 0.5f) * 0.56f)) < 0.16f) c *= 0.62f;
  // Tool shapes hung on it: a spanner, a hammer, a rake head.
  const glm::vec2 p((u - x0) / (x1 - x0), (v - y0) / (y1 - y0));
  const auto bar = [&](glm::vec2 a, glm::vec2 b, float r) {
    glm::vec2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length((pa - ba * h) * glm::vec2(1.0f, 0.56f)) < r;
  };
  if (bar({0.16f, 0.2f}, {0.22f, 0.8f}, 0.035f) ||
      glm::length((p - glm::vec2(0.16f, 0.18f)) * glm::vec2(1.0f, 0.56f)) < 0.07f)
    c = Hex(0x8d969c);
  if (bar({0.48f, 0.25f}, {0.48f, 0.85f}, 0.03f)) c = Hex(0x9b6a3c);
  if (bar({0.40f, 0.22f}, {0.56f, 0.22f}, 0.06f)) c = Hex(0x5f676d);
  if (bar({0.78f, 0.12f}, {0.78f, 0.88f}, 0.022f) || bar({0.68f, 0.16f}, {0.88f, 0.16f}, 0.03f))
    c = Hex(0xd94b3a);
  return c;
}

Colour Shelf(float u, float v, Colour behind) {
  constexpr float x0 = 0.74f, x1 = 0.95f;
  Colour c = behind;
  for (float board : {0.265f, 0.335f}) {
    if (InBox(u, v, x0, board, x1, board + 0.014f) > 0.5f) c = Hex(0x8a5a33);
    // Cans and boxes standing on the board.
    const unsigned colours[] = {0xd94b3a, 0xffc531, 0x4aa538, 0x3f7fd0, 0xf08a3c};
    for (int i = 0; i < 5; ++i) {
      const float cx = x0 + 0.02f + static_cast<float>(i) * 0.04f;
      const float h = 0.035f + 0.012f * static_cast<float>((i * 7 + static_cast<int>(board * 100)) % 3);
      if (InBox(u, v, cx, board - h, cx + 0.03f, board) > 0.5f) {
        c = Hex(colours[(i + static_cast<int>(board * 10)) % 5]);
        if (v < board - h + 0.008f) c *= 0.75f;
      }
    }
  }
  return c;
}

Colour Floor(float u, float v) {
  // Concrete, lighter towards the viewer, with joints that run to a point far behind the wall.
  const float depth = (v - FLOOR_LINE) / (1.0f - FLOOR_LINE);
  Colour c = glm::mix(Hex(0xa7a292), Hex(0xd6d0bf), Smooth(0.0f, 1.0f, depth));
  const glm::vec2 vanish(0.5f, 0.12f);
  const float slope = (u - vanish.x) / (v - vanish.y);
  if (std::abs(std::fmod(slope * 3.0f + 100.5f, 1.0f) - 0.5f) < 0.012f / (0.3f + depth)) c *= 0.9f;
  const float row = std::log(std::max(v - vanish.y, 0.001f)) * 9.0f;
  if (std::abs(std::fmod(row + 100.0f, 1.0f) - 0.5f) < 0.03f) c *= 0.92f;
  // The wall's shadow just under it.
  c *= 1.0f - 0.25f * (1.0f - Smooth(0.0f, 0.06f, depth));
  return c;
}

engine::PixelImage Paint() {
  engine::PixelImage image;
  image.width = WIDTH;
  image.height = HEIGHT;
  image.pixels.resize(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
  for (int y = 0; y < HEIGHT; ++y) {
    const float v = (static_cast<float>(y) + 0.5f) / HEIGHT;
    for (int x = 0; x < WIDTH; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / WIDTH;
      Colour c;
      if (v < FLOOR_LINE) {
        c = Wall(u, v);
        c = Door(u, v, c);
        c = Pegboard(u, v, c);
        c = Shelf(u, v, c);
      } else {
        c = Floor(u, v);
      }
      // A soft vignette keeps the eye on the mower in the middle.
      const float edge = glm::length(glm::vec2((u - 0.5f) * 1.2f, v - 0.55f));
      c *= 1.0f - 0.28f * Smooth(0.35f, 0.85f, edge);
      std::uint8_t* px = image.pixels.data() + (static_cast<std::size_t>(y) * WIDTH + x) * 4;
      for (int i = 0; i < 3; ++i)
        px[i] = static_cast<std::uint8_t>(std::lround(std::clamp(c[i], 0.0f, 1.0f) * 255.0f));
      px[3] = 255;
    }
  }
  return image;
}

}  // namespace

void GaragePicture::Register() {
  // Painted once per run (tens of milliseconds, 2 MB kept): every visit home asks for it again, since a
  // scene change lets the loaded picture go.
  PaintedPictures::Add("Image/garage", [](std::string_view) -> std::optional<engine::PixelImage> {
    static const engine::PixelImage painted = Paint();
    return painted;
  });
}

}  // namespace game
