#include "game/race/MedalArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <numbers>
#include <vector>

#include "engine/ui/LayoutLoader.h"
#include "engine/ui/UITexture.h"

namespace game {

namespace {

struct Palette {
  glm::vec3 face, light, dark, ribbon, stripe;
  float alpha;
};

Palette PaletteOf(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return {{0.98f, 0.77f, 0.18f}, {1.0f, 0.94f, 0.58f}, {0.70f, 0.47f, 0.05f},
              {0.86f, 0.23f, 0.19f}, {1.0f, 0.93f, 0.80f}, 1.0f};
    case Medal::Silver:
      return {{0.79f, 0.82f, 0.86f}, {0.97f, 0.98f, 1.0f}, {0.47f, 0.52f, 0.60f},
              {0.20f, 0.45f, 0.85f}, {0.90f, 0.95f, 1.0f}, 1.0f};
    case Medal::Bronze:
      return {{0.81f, 0.50f, 0.26f}, {0.97f, 0.73f, 0.49f}, {0.50f, 0.28f, 0.12f},
              {0.22f, 0.60f, 0.29f}, {0.90f, 1.0f, 0.88f},  1.0f};
    case Medal::None:
      break;
  }
  return {{0.84f, 0.81f, 0.75f}, {0.93f, 0.91f, 0.87f}, {0.67f, 0.63f, 0.57f},
          {0.76f, 0.73f, 0.67f}, {0.88f, 0.86f, 0.82f}, 0.75f};
}

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h);
}

// Signed distance to a polygon (negative inside), by the crossing rule.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, Segment(p, v[i], v[j]));
    if (((v[i].y > p.y) != (v[j].y > p.y)) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

std::vector<glm::vec2> Star(glm::vec2 centre, float outer, float inner) {
  std::vector<glm::vec2> points;
  for (int k = 0; k < 10; ++k) {
    const float angle =
        -std::numbers::pi_v<float> / 2 + static_cast<float>(k) * std::numbers::pi_v<float> / 5;
    const float r = k % 2 == 0 ? outer : inner;
    points.push_back(centre + r * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  return points;
}

float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Straight-alpha "over".
void Over(glm::vec4& dst, glm::vec3 colour, float alpha) {
  const float out = alpha + dst.w * (1.0f - alpha);
  if (out <= 0.0f) return;
  const glm::vec3 rgb = (colour * alpha + glm::vec3(dst) * dst.w * (1.0f - alpha)) / out;
  dst = glm::vec4(rgb, out);
}

engine::SpritePtr Paint(Medal medal) {
  const Palette c = PaletteOf(medal);
  const glm::vec2 centre{64.0f, 108.0f};
  const float radius = 56.0f;
  const std::vector<glm::vec2> leftStrap{{18, 0}, {56, 0}, {78, 70}, {46, 82}};
  const std::vector<glm::vec2> leftStripe{{32, 0}, {42, 0}, {64, 74}, {56, 77}};
  const std::vector<glm::vec2> rightStrap{{72, 0}, {110, 0}, {82, 82}, {50, 70}};
  const std::vector<glm::vec2> rightStripe{{86, 0}, {96, 0}, {72, 77}, {64, 74}};
  const std::vector<glm::vec2> star = Star(centre, 27.0f, 11.5f);
  const std::vector<glm::vec2> starShadow = Star(centre + glm::vec2(2.0f, 2.5f), 27.0f, 11.5f);

  std::vector<std::uint8_t> rgba(static_cast<size_t>(MedalArt::WIDTH) * MedalArt::HEIGHT * 4, 0);
  for (int y = 0; y < MedalArt::HEIGHT; ++y)
    for (int x = 0; x < MedalArt::WIDTH; ++x) {
      const glm::vec2 p{x + 0.5f, y + 0.5f};
      glm::vec4 px{0.0f};
      // The right strap lies under the left one; each is a shade darker towards the disc.
      const float shade = 1.0f - 0.25f * std::clamp(p.y / 80.0f, 0.0f, 1.0f);
      Over(px, c.ribbon * shade * 0.85f, Coverage(Polygon(p, rightStrap)));
      Over(px, c.stripe * shade * 0.9f, Coverage(Polygon(p, rightStripe)));
      Over(px, c.ribbon * shade, Coverage(Polygon(p, leftStrap)));
      Over(px, c.stripe * shade, Coverage(Polygon(p, leftStripe)));

      const glm::vec2 d = p - centre;
      const float r = glm::length(d);
      // Lit from the top left: the face runs light to dark across, the rim the other way round.
      const float across = std::clamp(0.5f - (d.x + d.y) / (2.6f * radius), 0.0f, 1.0f);
      Over(px, glm::mix(c.dark, c.light, 1.0f - across) * 0.9f, Coverage(r - radius));
      Over(px, glm::mix(c.dark, c.face, 0.35f + 0.65f * across), Coverage(r - (radius - 3.0f)));
      Over(px, glm::mix(c.dark, c.face, 0.55f + 0.45f * (1.0f - across)), Coverage(r - (radius - 9.0f)));
      Over(px, glm::mix(c.face, c.light, across * 0.8f), Coverage(r - (radius - 12.0f)));
      Over(px, c.dark, Coverage(Polygon(p, starShadow)) * 0.8f);
      Over(px, glm::mix(c.face, c.light, 0.85f), Coverage(Polygon(p, star)));

      const size_t i = (static_cast<size_t>(y) * MedalArt::WIDTH + x) * 4;
      for (int k = 0; k < 3; ++k)
        rgba[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(px[k], 0.0f, 1.0f) * 255.0f));
      rgba[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(px.w * c.alpha, 0.0f, 1.0f) * 255.0f));
    }
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::UITexture>(MedalArt::WIDTH, MedalArt::HEIGHT, std::move(rgba));
  return sprite;
}

}  // namespace

engine::SpritePtr MedalArt::Get(Medal medal) {
  static std::map<Medal, engine::SpritePtr> cache;
  if (auto it = cache.find(medal); it != cache.end()) return it->second;
  engine::SpritePtr sprite = Paint(medal);
  cache.emplace(medal, sprite);
  return sprite;
}

glm::vec4 MedalArt::Color(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return {1.0f, 0.80f, 0.20f, 1.0f};
    case Medal::Silver:
      return {0.82f, 0.86f, 0.92f, 1.0f};
    case Medal::Bronze:
      return {0.90f, 0.58f, 0.32f, 1.0f};
    case Medal::None:
      break;
  }
  return {0.70f, 0.67f, 0.61f, 1.0f};
}

glm::vec4 MedalArt::InkColor(Medal medal) {
  switch (medal) {
    case Medal::Gold:
      return {0.76f, 0.52f, 0.02f, 1.0f};
    case Medal::Silver:
      return {0.42f, 0.48f, 0.57f, 1.0f};
    case Medal::Bronze:
      return {0.62f, 0.35f, 0.14f, 1.0f};
    case Medal::None:
      break;
  }
  return {0.55f, 0.52f, 0.46f, 1.0f};
}

void MedalArt::Register() {
  engine::LayoutLoader::RegisterSprite("medal", [](std::string_view name) -> engine::SpritePtr {
    if (name == "gold") return Get(Medal::Gold);
    if (name == "silver") return Get(Medal::Silver);
    if (name == "bronze") return Get(Medal::Bronze);
    if (name == "none") return Get(Medal::None);
    return nullptr;
  });
}

}  // namespace game
