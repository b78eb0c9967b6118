#include "game/screens/tips/PictureParts.h"

#include <cmath>
#include <vector>

namespace game::picture {

namespace {
constexpr float kPi = 3.14159265f;

glm::vec2 Rotate(glm::vec2 v, float a) {
  return {v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
}
}  // namespace

void MowerSide(PictureCanvas& c, float x, float ground, float s, glm::vec4 body, float alpha) {
  const auto A = [alpha](glm::vec4 col) { return WithAlpha(col, col.w * alpha); };
  const glm::vec4 dark = glm::vec4(glm::vec3(body) * 0.72f, 1.0f);
  const float rearR = 52 * s;
  const float frontR = 32 * s;
  const float frontX = x + 210 * s;
  // Shadow on the ground.
  c.Ellipse(x + 105 * s, ground + 4 * s, 175 * s, 14 * s, A({0, 0, 0, 0.18f}));
  // Cutting deck between the wheels.
  c.Rect(x + 10 * s, ground - 40 * s, 200 * s, 26 * s, A(kInk), 10 * s);
  // Body: a long bonnet in front, the seat box behind.
  c.Rect(x - 40 * s, ground - 120 * s, 290 * s, 70 * s, A(body), 26 * s);
  c.Rect(x + 100 * s, ground - 150 * s, 150 * s, 60 * s, A(body), 28 * s);
  c.Rect(x - 40 * s, ground - 72 * s, 290 * s, 18 * s, A(dark), 9 * s);
  // Grille and headlight.
  c.Rect(x + 236 * s, ground - 138 * s, 14 * s, 70 * s, A(dark), 6 * s);
  c.Circle(x + 244 * s, ground - 128 * s, 9 * s, A({1.0f, 0.95f, 0.6f, 1.0f}));
  // Seat with its back rest.
  c.Rect(x - 30 * s, ground - 150 * s, 90 * s, 34 * s, A(kInk), 14 * s);
  c.Polygon({{x - 40 * s, ground - 150 * s},
             {x - 20 * s, ground - 150 * s},
             {x - 2 * s, ground - 225 * s},
             {x - 28 * s, ground - 228 * s}},
            A(kInk));
  // Steering column and wheel.
  c.Line({x + 110 * s, ground - 150 * s}, {x + 80 * s, ground - 215 * s}, 10 * s,
         A({0.35f, 0.35f, 0.38f, 1}));
  c.Line({x + 52 * s, ground - 222 * s}, {x + 108 * s, ground - 208 * s}, 12 * s, A(kInk));
  // Wheels with hubs.
  c.Circle(x, ground - rearR, rearR, A({0.15f, 0.15f, 0.17f, 1}));
  c.Circle(x, ground - rearR, rearR * 0.5f, A({0.92f, 0.88f, 0.78f, 1}));
  c.Circle(x, ground - rearR, rearR * 0.18f, A({0.5f, 0.5f, 0.5f, 1}));
  c.Circle(frontX, ground - frontR, frontR, A({0.15f, 0.15f, 0.17f, 1}));
  c.Circle(frontX, ground - frontR, frontR * 0.5f, A({0.92f, 0.88f, 0.78f, 1}));
}

void MowerTop(PictureCanvas& c, glm::vec2 at, float heading, float s, glm::vec4 body, float alpha) {
  // A see-through mower is drawn paled rather than translucent, so its overlapping parts stay clean.
  const auto A = [alpha](glm::vec4 col) { return glm::mix(kWhite, col, alpha); };
  const auto P = [&](float fx, float fy) { return at + Rotate({fx * s, fy * s}, heading); };
  const auto Box = [&](float cx, float cy, float hw, float hh) {
    return std::vector<glm::vec2>{P(cx - hw, cy - hh), P(cx + hw, cy - hh), P(cx + hw, cy + hh),
                                  P(cx - hw, cy + hh)};
  };
  const glm::vec4 tyre{0.15f, 0.15f, 0.17f, 1};
  for (float side : {-1.0f, 1.0f}) {
    c.Polygon(Box(-22, side * 26, 14, 7), A(tyre));
    c.Polygon(Box(24, side * 22, 9, 5), A(tyre));
  }
  c.Polygon(Box(0, 0, 40, 22), A(body));
  c.Polygon(Box(26, 0, 12, 16), A(glm::vec4(glm::vec3(body) * 0.75f, 1.0f)));
  c.Polygon(Box(-14, 0, 11, 13), A(kInk));
}

void Tuft(PictureCanvas& c, glm::vec2 base, float s, glm::vec4 color) {
  for (int i = -2; i <= 2; ++i) {
    const float lean = static_cast<float>(i) * 7 * s;
    const float h = (30 - std::abs(i) * 6) * s;
    c.Polygon({base + glm::vec2(i * 5 * s - 4 * s, 0), base + glm::vec2(i * 5 * s + 4 * s, 0),
               base + glm::vec2(i * 5 * s + lean, -h)},
              color);
  }
}

void Finger(PictureCanvas& c, glm::vec2 at, float s) {
  c.Ring(at.x, at.y, 44 * s, 6 * s, WithAlpha(kWhite, 0.9f));
  c.Ring(at.x, at.y, 62 * s, 4 * s, WithAlpha(kWhite, 0.5f));
  // The finger comes in from below.
  c.Rect(at.x - 22 * s, at.y, 44 * s, 120 * s, kSkin, 22 * s);
  c.Circle(at.x, at.y + 4 * s, 24 * s, kSkin);
  c.Rect(at.x - 12 * s, at.y - 12 * s, 24 * s, 20 * s, {1.0f, 0.92f, 0.86f, 1.0f}, 10 * s);
}

void CheckeredFlag(PictureCanvas& c, glm::vec2 foot, float s) {
  c.Line(foot, foot + glm::vec2(0, -160 * s), 8 * s, kInk);
  const float cell = 22 * s;
  const glm::vec2 top = foot + glm::vec2(4 * s, -158 * s);
  c.Rect(top.x, top.y, cell * 4, cell * 3, kWhite);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      if ((row + col) % 2 == 0)
        c.Rect(top.x + col * cell, top.y + row * cell, cell, cell, {0.1f, 0.1f, 0.12f, 1});
}

void Star(PictureCanvas& c, glm::vec2 centre, float r, glm::vec4 color) {
  std::vector<glm::vec2> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
    const float rr = i % 2 == 0 ? r : r * 0.45f;
    pts.push_back(centre + rr * glm::vec2(std::cos(a), std::sin(a)));
  }
  c.Polygon(pts, color);
}

void Coin(PictureCanvas& c, glm::vec2 centre, float r) {
  c.Circle(centre.x, centre.y + r * 0.12f, r, {0.80f, 0.58f, 0.08f, 1});
  c.Circle(centre.x, centre.y, r, kGold);
  c.Ring(centre.x, centre.y, r * 0.72f, r * 0.1f, {0.92f, 0.66f, 0.1f, 1});
  c.Rect(centre.x - r * 0.1f, centre.y - r * 0.4f, r * 0.2f, r * 0.8f, {0.92f, 0.66f, 0.1f, 1}, r * 0.1f);
}

void Crown(PictureCanvas& c, glm::vec2 o, float s, glm::vec4 color) {
  c.Polygon({o + glm::vec2(-50 * s, 30 * s), o + glm::vec2(-56 * s, -30 * s), o + glm::vec2(-24 * s, 0),
             o + glm::vec2(0, -44 * s), o + glm::vec2(24 * s, 0), o + glm::vec2(56 * s, -30 * s),
             o + glm::vec2(50 * s, 30 * s)},
            color);
  c.Circle(o.x, o.y - 44 * s, 9 * s, color);
  c.Circle(o.x - 56 * s, o.y - 30 * s, 8 * s, color);
  c.Circle(o.x + 56 * s, o.y - 30 * s, 8 * s, color);
}

}  // namespace game::picture
