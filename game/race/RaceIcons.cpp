/*
 * Draws the race icons as signed distance fields and offers them to layouts under the "race"
 * source. A requested name picks a distance function, which is sampled across a square canvas into
 * a texture and wrapped in a sprite. The finished sprite stays in a static cache, so later
 * requests share one object and a change to it shows wherever it is used.
 */
#include "game/race/RaceIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Shapes.h"

namespace game {

namespace {

constexpr int kSize = 128;

// Distance from p to a bar with round ends of radius r, negative inside. The two ends must differ,
// because their squared distance is the divisor.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  const glm::vec2 pa = p - a;
  const glm::vec2 ba = b - a;
  const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

// Inside a convex or concave polygon by the crossing rule, with a soft edge from the nearest side.
float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last corner, so the closing side is tested too.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    d = std::min(d, Segment(p, v[i], v[j], 0.0f));
    // The first test passes only when the two heights differ, so the division that follows never
    // meets a zero.
    if (((v[i].y > p.y) != (v[j].y > p.y)) &&
        p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  }
  return inside ? -d : d;
}

using Field = std::function<float(glm::vec2)>;

const std::map<std::string, Field, std::less<>>& Fields() {
  static const std::map<std::string, Field, std::less<>> fields = {
      {"left",
       [](glm::vec2 p) {
         // The + 2 thins the trailing chevron by two pixels, from radius 8 to 6.
         return std::min({Segment(p, {52, 64}, {86, 26}, 12), Segment(p, {52, 64}, {86, 102}, 12),
                          Segment(p, {18, 64}, {46, 34}, 8) + 2, Segment(p, {18, 64}, {46, 94}, 8) + 2});
       }},
      {"right",
       [](glm::vec2 p) {
         return std::min({Segment(p, {76, 64}, {42, 26}, 12), Segment(p, {76, 64}, {42, 102}, 12),
                          Segment(p, {110, 64}, {82, 34}, 8) + 2, Segment(p, {110, 64}, {82, 94}, 8) + 2});
       }},
      {"bolt",
       [](glm::vec2 p) {
         // Subtracting 2 grows the outline by two pixels and rounds its corners.
         return Polygon(p, {{74, 8}, {30, 72}, {60, 72}, {50, 120}, {98, 52}, {68, 52}}) - 2;
       }},
      {"tuft",
       [](glm::vec2 p) {
         return std::min({Polygon(p, {{20, 112}, {36, 30}, {52, 112}}),
                          Polygon(p, {{44, 112}, {64, 12}, {84, 112}}),
                          Polygon(p, {{76, 112}, {94, 36}, {108, 112}})}) -
                1;
       }},
  };
  return fields;
}

engine::SpritePtr Get(std::string_view name) {
  static std::map<std::string, engine::SpritePtr, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto it = Fields().find(name);
  // An unknown name gives null and is not cached.
  if (it == Fields().end()) return nullptr;
  const Field& field = it->second;
  auto rgba = engine::Shapes::Paint(kSize, kSize, [&](float x, float y) {
    // Distance becomes coverage over a one-pixel edge: -0.5 gives 1, 0 gives 0.5 and 0.5 gives 0.
    return std::clamp(0.5f - field({x, y}), 0.0f, 1.0f);
  });
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::UITexture>(kSize, kSize, std::move(rgba));
  sprite->pixelsPerUnit = 2.0f;
  cache.emplace(std::string(name), sprite);
  return sprite;
}

}  // namespace

void RaceIcons::Register() {
  engine::LayoutLoader::RegisterSprite("race", [](std::string_view name) { return Get(name); });
}

}  // namespace game
