#include "game/core/GameIcons.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Shapes.h"

namespace game {

namespace {

constexpr int kSize = 128;
using Field = std::function<float(glm::vec2)>;  // signed distance in pixels, negative inside

// Projects p onto the line and clamps to the ends, which gives a capsule. From (34,64) to (98,64)
// with r 9, p (50,70) has h 0.25 and nearest point (50,64), so the result is 6 - 9 = -3, inside.
// The ends must differ, or h divides by zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
  glm::vec2 pa = p - a, ba = b - a;
  float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
  return glm::length(pa - ba * h) - r;
}

float Circle(glm::vec2 p, glm::vec2 c, float r) {
  return glm::length(p - c) - r;
}

float Box(glm::vec2 p, glm::vec2 c, glm::vec2 half, float r) {
  return engine::Shapes::RoundedBoxDistance(p.x - c.x, p.y - c.y, half.x, half.y, r);
}

float Polygon(glm::vec2 p, const std::vector<glm::vec2>& v) {
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1.0f;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    glm::vec2 e = v[j] - v[i], w = p - v[i];
    glm::vec2 b = w - e * std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    d = std::min(d, glm::dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Angles run from 0 up to 360, clockwise on screen, and a range may not pass through 0. `width` is
// half the stroke, so radius 36 and width 8 cover 28 to 44 pixels from the centre. Outside the
// range the nearer end point counts, which rounds the tips.
float Arc(glm::vec2 p, glm::vec2 c, float r, float width, float fromDeg, float toDeg) {
  glm::vec2 d = p - c;
  float angle = std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
  if (angle < 0) angle += 360;
  float ring = std::abs(glm::length(d) - r) - width;
  if (angle >= fromDeg && angle <= toDeg) return ring;
  auto endPoint = [&](float deg) {
    float rad = deg * std::numbers::pi_v<float> / 180.0f;
    return c + r * glm::vec2(std::cos(rad), std::sin(rad));
  };
  return std::min(glm::length(p - endPoint(fromDeg)), glm::length(p - endPoint(toDeg))) - width;
}

// Corners alternate between the two radii every 36 degrees, starting straight up at -90.
std::vector<glm::vec2> Star(glm::vec2 c, float outer, float inner) {
  std::vector<glm::vec2> v;
  for (int i = 0; i < 10; ++i) {
    float a = -std::numbers::pi_v<float> / 2 + i * std::numbers::pi_v<float> / 5;
    float r = i % 2 == 0 ? outer : inner;
    v.push_back(c + r * glm::vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

const std::map<std::string, Field, std::less<>>& Fields() {
  static const std::map<std::string, Field, std::less<>> fields = {
      {"back",
       [](glm::vec2 p) {
         return std::min({Segment(p, {34, 64}, {98, 64}, 9), Segment(p, {34, 64}, {64, 34}, 9),
                          Segment(p, {34, 64}, {64, 94}, 9)});
       }},
      {"close",
       [](glm::vec2 p) {
         return std::min(Segment(p, {36, 36}, {92, 92}, 9), Segment(p, {92, 36}, {36, 92}, 9));
       }},
      {"check",
       [](glm::vec2 p) {
         return std::min(Segment(p, {30, 66}, {54, 90}, 9), Segment(p, {54, 90}, {100, 40}, 9));
       }},
      {"play",
       [](glm::vec2 p) {
         return Polygon(p, {{42, 26}, {42, 102}, {104, 64}}) - 4;
       }},
      {"prev",
       [](glm::vec2 p) {
         return Polygon(p, {{86, 26}, {24, 64}, {86, 102}}) - 4;
       }},
      {"pause",
       [](glm::vec2 p) {
         return std::min(Box(p, {44, 64}, {13, 38}, 6), Box(p, {84, 64}, {13, 38}, 6));
       }},
      {"retry",
       [](glm::vec2 p) {
         float arc = Arc(p, {64, 66}, 36, 8, 0, 290);
         float head = Polygon(p, {{88, 18}, {112, 50}, {76, 56}}) - 2;
         return std::min(arc, head);
       }},
      {"settings",
       [](glm::vec2 p) {
         glm::vec2 c(64, 64);
         float d = Circle(p, c, 36);
         for (int i = 0; i < 8; ++i) {
           float a = i * std::numbers::pi_v<float> / 4;
           glm::vec2 dir(std::cos(a), std::sin(a));
           d = std::min(d, Segment(p, c + dir * 30.0f, c + dir * 48.0f, 9));
         }
         return std::max(d, -Circle(p, c, 15));
       }},
      {"trophy",
       [](glm::vec2 p) {
         float cup = std::min(Box(p, {64, 40}, {28, 18}, 4), Circle(p, {64, 52}, 28));
         cup = std::max(cup, p.y - 80);
         float handles = std::min(Arc(p, {36, 46}, 14, 5, 90, 270), Arc(p, {92, 46}, 14, 5, 0, 90));
         handles = std::min(handles, Arc(p, {92, 46}, 14, 5, 270, 360));
         float stem = Box(p, {64, 88}, {7, 10}, 2);
         float base = Box(p, {64, 104}, {26, 7}, 4);
         return std::min({cup, handles, stem, base});
       }},
      {"share",
       [](glm::vec2 p) {
         return std::min({Circle(p, {92, 32}, 15), Circle(p, {36, 64}, 15), Circle(p, {92, 96}, 15),
                          Segment(p, {36, 64}, {92, 32}, 6), Segment(p, {36, 64}, {92, 96}, 6)});
       }},
      {"coins",
       [](glm::vec2 p) {
         float coin = Circle(p, {64, 64}, 50);
         float rim = std::abs(Circle(p, {64, 64}, 38)) - 4;
         float mark = Box(p, {64, 64}, {7, 20}, 4);
         return std::max(coin, -std::min(rim, mark));
       }},
      {"home",
       [](glm::vec2 p) {
         float roof = Polygon(p, {{64, 18}, {114, 62}, {14, 62}}) - 3;
         float body = Box(p, {64, 82}, {34, 28}, 4);
         float door = Box(p, {64, 96}, {10, 16}, 3);
         return std::max(std::min(roof, body), -door);
       }},
      {"star",
       [](glm::vec2 p) {
         return Polygon(p, Star({64, 68}, 54, 23)) - 3;
       }},
      {"info",
       [](glm::vec2 p) {
         float disc = Circle(p, {64, 64}, 52);
         float i = std::min(Circle(p, {64, 38}, 8), Box(p, {64, 78}, {7, 22}, 3));
         return std::max(disc, -i);
       }},
  };
  return fields;
}

}  // namespace

engine::SpritePtr GameIcons::Get(std::string_view name) {
  static std::map<std::string, engine::SpritePtr, std::less<>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto it = Fields().find(name);
  if (it == Fields().end()) return nullptr;
  const Field& field = it->second;
  // A distance of 0 gives 0.5, half a pixel inside gives 1 and half a pixel outside 0, so the edge
  // blends over one pixel.
  auto rgba = engine::Shapes::Paint(kSize, kSize, [&](float x, float y) { return 0.5f - field({x, y}); });
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->texture = std::make_shared<engine::UITexture>(kSize, kSize, std::move(rgba));
  sprite->pixelsPerUnit = 2.0f;
  cache.emplace(std::string(name), sprite);
  return sprite;
}

void GameIcons::Register() {
  engine::LayoutLoader::RegisterSprite("icon", [](std::string_view name) { return Get(name); });
}

}  // namespace game
