#include "game/screens/tips/TipsPictures.h"

#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "game/looks/PaintedPictures.h"
#include "game/screens/tips/PictureCanvas.h"
#include "game/screens/tips/PictureParts.h"
#include "game/screens/tips/TipsScreens.h"

namespace game {

using namespace picture;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kSideW = 800;
constexpr float kFullW = 1600;

PictureCanvas Side() {
  return PictureCanvas(TipsPictures::SIDE_WIDTH, TipsPictures::SIDE_HEIGHT, kSideW, kCream);
}
PictureCanvas Full() {
  return PictureCanvas(TipsPictures::FULL_WIDTH, TipsPictures::FULL_HEIGHT, kFullW, kCream);
}

// A round menu button with its face colour.
void RoundButton(PictureCanvas& c, glm::vec2 at, float r, glm::vec4 face) {
  c.Circle(at.x, at.y + 6, r, glm::vec4(glm::vec3(face) * 0.7f, 1));
  c.Circle(at.x, at.y, r, face);
}

// Home: the garage with the mower in front, and the four ways on from it below.
engine::PixelImage Garage() {
  PictureCanvas c = Side();
  c.VerticalGradient(0, 330, kSky, {0.80f, 0.93f, 0.98f, 1});
  c.Rect(0, 330, kSideW, 270, kGrass);
  for (int i = 0; i < 6; ++i) c.Rect(0, 350 + i * 40.0f, kSideW, 20, kGrassMown);
  // The garage: walls, roof, open door with the dark inside.
  c.Rect(190, 150, 420, 220, {0.93f, 0.86f, 0.72f, 1}, 8);
  c.Polygon({{160, 160}, {400, 50}, {640, 160}}, {0.78f, 0.30f, 0.22f, 1});
  c.Rect(250, 200, 300, 170, {0.25f, 0.22f, 0.2f, 1}, 6);
  for (int i = 0; i < 3; ++i) c.Rect(250, 200 + i * 22.0f, 300, 10, {0.62f, 0.6f, 0.58f, 1});
  MowerSide(c, 290, 440, 0.85f);
  // Tune, dress up, race a course, race online.
  const float y = 530;
  RoundButton(c, {170, y}, 44, kGreen);
  for (int i = 0; i < 3; ++i) c.Rect(148 + i * 16.0f, y + 14 - i * 12.0f, 11, 14 + i * 12.0f, kWhite, 3);
  RoundButton(c, {330, y}, 44, kBoost);
  c.Ellipse(330, y + 12, 32, 9, kWhite);
  c.Rect(312, y - 22, 36, 34, kWhite, 12);
  RoundButton(c, {490, y}, 44, {0.27f, 0.55f, 0.88f, 1});
  CheckeredFlag(c, {478, y + 30}, 0.35f);
  RoundButton(c, {650, y}, 44, {0.62f, 0.36f, 0.80f, 1});
  c.Arrow({622, y - 12}, {676, y - 12}, 7, kWhite);
  c.Arrow({678, y + 14}, {624, y + 14}, 7, kWhite);
  return c.Take();
}

// Time attack: three laps round the course, through the checkpoints in order, to the goal line.
engine::PixelImage TimeAttack() {
  PictureCanvas c = Side();
  c.Rect(0, 0, kSideW, 600, kGrassTall);
  // The oval lane mown through the tall grass.
  c.Rect(90, 90, 620, 420, kGrassMown, 210);
  c.Rect(210, 210, 380, 180, kGrassTall, 90);
  for (int i = 0; i < 14; ++i) Tuft(c, {260 + (i % 7) * 48.0f, 262 + (i / 7) * 76.0f}, 0.8f, kGreenDark);
  // Checkpoints 1, 2, 3 across the lane, marked with 1 to 3 dots.
  const struct {
    glm::vec2 a, b, mark;
    int n;
  } gates[] = {{{710, 300}, {590, 300}, {752, 300}, 1},
               {{400, 90}, {400, 210}, {400, 52}, 2},
               {{90, 300}, {210, 300}, {48, 300}, 3}};
  for (const auto& g : gates) {
    c.Line(g.a, g.b, 12, kGold);
    for (int k = 0; k < g.n; ++k) {
      const float dy = (static_cast<float>(k) - (g.n - 1) / 2.0f) * 22;
      const bool vertical = std::abs(g.a.x - g.b.x) < 1;
      const glm::vec2 p = g.mark + (vertical ? glm::vec2(dy, 0) : glm::vec2(0, dy));
      c.Circle(p.x, p.y, 9, kWhite);
    }
  }
  // The goal: a chequered band across the bottom straight.
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 2; ++col)
      c.Rect(388 + col * 12.0f, 390 + row * 20.0f, 12, 20,
             (row + col) % 2 ? kWhite : glm::vec4(0.1f, 0.1f, 0.12f, 1));
  MowerTop(c, {520, 450}, kPi, 1.3f);
  c.Arc({400, 300}, 260, kPi * 0.62f, kPi * 0.92f, 8, kWhite);
  c.Arrow({400 - 260 * std::cos(kPi * 0.08f), 300 + 260 * std::sin(kPi * 0.08f)}, {146, 262}, 8, kWhite);
  // Three laps.
  for (int i = 0; i < 3; ++i) CheckeredFlag(c, {560 + i * 58.0f, 200}, 0.45f);
  Coin(c, {470, 150}, 26);
  return c.Take();
}

// Steering: a thumb on either half of the screen; both halves at once brake.
engine::PixelImage Steering() {
  PictureCanvas c = Side();
  // A phone on its side.
  c.Rect(60, 40, 680, 360, {0.16f, 0.17f, 0.2f, 1}, 48);
  c.Rect(100, 66, 600, 308, kGrass, 16);
  c.Rect(100, 66, 300, 308, WithAlpha({0.3f, 0.55f, 1.0f, 1}, 0.35f), 16);
  c.Rect(400, 66, 300, 308, WithAlpha(kBoost, 0.35f), 16);
  for (int i = 0; i < 7; ++i) c.Rect(396, 76 + i * 44.0f, 8, 24, WithAlpha(kWhite, 0.8f), 4);
  MowerTop(c, {400, 180}, -kPi / 2, 1.2f);
  // Left thumb turns left, right thumb turns right.
  c.Arc({400, 250}, 120, -kPi * 0.55f, -kPi * 0.85f, 10, kWhite);
  c.Arrow({400 + 120 * std::cos(-kPi * 0.85f), 250 + 120 * std::sin(-kPi * 0.85f)}, {268, 240}, 10, kWhite);
  c.Arc({400, 250}, 120, -kPi * 0.45f, -kPi * 0.15f, 10, kWhite);
  c.Arrow({400 + 120 * std::cos(-kPi * 0.15f), 250 + 120 * std::sin(-kPi * 0.15f)}, {532, 240}, 10, kWhite);
  Finger(c, {200, 300}, 0.9f);
  Finger(c, {600, 300}, 0.9f);
  // Below: both halves held, and the mower stops.
  c.Rect(180, 440, 300, 150, {0.16f, 0.17f, 0.2f, 1}, 26);
  c.Rect(198, 452, 264, 126, kGrass, 10);
  c.Rect(198, 452, 264, 126, WithAlpha({1.0f, 0.35f, 0.3f, 1}, 0.35f), 10);
  Finger(c, {260, 540}, 0.45f);
  Finger(c, {400, 540}, 0.45f);
  std::vector<glm::vec2> octagon;
  for (int i = 0; i < 8; ++i) {
    const float a = kPi / 8 + static_cast<float>(i) * kPi / 4;
    octagon.push_back(glm::vec2(610, 515) + 62.0f * glm::vec2(std::cos(a), std::sin(a)));
  }
  c.Polygon(octagon, {0.86f, 0.18f, 0.16f, 1});
  c.Rect(572, 505, 76, 20, kWhite, 6);
  return c.Take();
}

// Boost, on the whole page: cut energy grass, the gauge fills, tap the button, away you go.
engine::PixelImage Boost() {
  PictureCanvas c = Full();
  const float h = c.designHeight();
  c.Rect(0, 0, kFullW, h, kGrassMown);
  for (int i = 0; i < 5; ++i) c.Rect(0, 40 + i * 150.0f, kFullW, 60, kGrass);
  // 1: the mower cuts into a patch of energy grass.
  c.Rect(40, 170, 340, 380, WithAlpha(kWhite, 0.55f), 40);
  for (int i = 0; i < 9; ++i) Tuft(c, {100 + (i % 3) * 80.0f, 260 + (i / 3) * 80.0f}, 1.3f, kEnergy);
  MowerTop(c, {210, 480}, -kPi / 2, 1.6f);
  for (int i = 0; i < 6; ++i) c.Circle(150 + i * 24.0f, 420 - (i % 2) * 18.0f, 7, kEnergy);
  c.Arrow({400, 360}, {470, 360}, 18, kGreenDark);
  // 2: the boost gauge, full.
  c.Rect(490, 170, 340, 380, WithAlpha(kWhite, 0.55f), 40);
  c.Rect(520, 320, 280, 80, {0.16f, 0.17f, 0.2f, 1}, 40);
  for (int i = 0; i < 5; ++i) {
    const float t = static_cast<float>(i) / 4.0f;
    c.Rect(534 + i * 52.0f, 334, 46, 52, kGold * (1 - t) + kBoost * t, 14);
  }
  for (int i = 0; i < 3; ++i) Star(c, {580 + i * 90.0f, 260 - (i % 2) * 24.0f}, 22, kGold);
  c.Arrow({850, 360}, {920, 360}, 18, kGreenDark);
  // 3: tap the boost button.
  c.Rect(940, 170, 300, 380, WithAlpha(kWhite, 0.55f), 40);
  c.Circle(1090, 318, 100, {0.75f, 0.33f, 0.05f, 1});
  c.Circle(1090, 310, 100, kBoost);
  for (int i = 0; i < 2; ++i)
    c.Polygon(
        {{1050.0f + i * 40, 260}, {1090.0f + i * 40, 310}, {1050.0f + i * 40, 360}, {1070.0f + i * 40, 310}},
        kWhite);
  Finger(c, {1150, 392}, 0.9f);
  c.Arrow({1260, 360}, {1320, 360}, 18, kGreenDark);
  // 4: the mower shoots off, flame and speed lines behind it.
  for (int i = 0; i < 5; ++i)
    c.Line({1330, 250 + i * 50.0f}, {1420, 250 + i * 50.0f}, 8, WithAlpha(kWhite, 0.9f));
  c.Polygon({{1420, 330}, {1350, 360}, {1420, 390}}, kBoost);
  MowerTop(c, {1490, 360}, 0, 1.6f);
  return c.Take();
}

// Tuning: five points shared between speed, steering and acceleration, paid with coins.
engine::PixelImage Tuning() {
  PictureCanvas c = Side();
  c.Rect(40, 40, 720, 520, kCreamDark, 36);
  // The points: three spent, two left.
  for (int i = 0; i < 5; ++i) {
    const float x = 210 + i * 80.0f;
    if (i < 3) c.Circle(x, 110, 28, kGreen);
    c.Ring(x, 110, 28, 6, kGreenDark);
  }
  Coin(c, {110, 110}, 34);
  Coin(c, {660, 110}, 34);
  const float rows[3] = {230, 350, 470};
  const int levels[3] = {2, 0, 1};
  // Speed: chevrons. Steering: a wheel. Acceleration: a lightning bolt.
  c.Circle(130, rows[0], 52, kMowerRed);
  c.Polygon({{100, rows[0] - 26}, {124, rows[0]}, {100, rows[0] + 26}, {112, rows[0]}}, kWhite);
  c.Polygon({{130, rows[0] - 26}, {154, rows[0]}, {130, rows[0] + 26}, {142, rows[0]}}, kWhite);
  c.Circle(130, rows[1], 52, {0.27f, 0.55f, 0.88f, 1});
  c.Ring(130, rows[1], 30, 9, kWhite);
  for (float a : {-kPi / 2, kPi / 6, kPi * 5 / 6})
    c.Line({130, rows[1]}, glm::vec2(130, rows[1]) + 30.0f * glm::vec2(std::cos(a), std::sin(a)), 8, kWhite);
  c.Circle(130, rows[2], 52, kBoost);
  c.Polygon({{138, rows[2] - 34},
             {110, rows[2] + 6},
             {130, rows[2] + 6},
             {120, rows[2] + 36},
             {152, rows[2] - 8},
             {132, rows[2] - 8}},
            kWhite);
  for (int r = 0; r < 3; ++r) {
    for (int k = 0; k < 4; ++k) {
      const float x = 230 + k * 120.0f;
      c.Rect(x, rows[r] - 26, 100, 52, k < levels[r] ? kGreen : kWhite, 16);
      c.Frame(x, rows[r] - 26, 100, 52, 5, kGreenDark, 16);
    }
  }
  c.Arrow({720, rows[1] + 50}, {720, rows[1] - 50}, 12, kBoost);
  return c.Take();
}

// Rankings: medals for the top three, your own row picked out, pages up and down.
engine::PixelImage Rankings() {
  PictureCanvas c = Side();
  c.Rect(40, 40, 600, 520, kCreamDark, 30);
  const glm::vec4 medals[5] = {kGold, kSilver, kBronze, {0.6f, 0.66f, 0.58f, 1}, {0.6f, 0.66f, 0.58f, 1}};
  for (int i = 0; i < 5; ++i) {
    const float y = 70 + i * 96.0f;
    const bool mine = i == 3;
    c.Rect(60, y, 560, 80, mine ? glm::vec4(1.0f, 0.92f, 0.55f, 1) : kWhite, 18);
    if (mine) c.Frame(60, y, 560, 80, 6, kBoost, 18);
    c.Circle(110, y + 40, 28, medals[i]);
    for (int k = 0; k <= i; ++k) c.Circle(100 + k * 8.0f - i * 4.0f + 10, y + 40, 4, kWhite);
    c.Circle(180, y + 40, 24, mine ? kMowerRed : kGreen);
    c.Rect(220, y + 26, 200.0f - i * 14.0f, 28, kInk * glm::vec4(1, 1, 1, 0.5f) + glm::vec4(0, 0, 0, 0.5f),
           14);
    c.Rect(450, y + 26, 140, 28, WithAlpha(kGreenDark, 0.85f), 14);
  }
  // Page up and down.
  c.Rect(670, 150, 90, 120, kGreen, 26);
  c.Polygon({{715, 180}, {745, 235}, {685, 235}}, kWhite);
  c.Rect(670, 330, 90, 120, kGreen, 26);
  c.Polygon({{715, 420}, {745, 365}, {685, 365}}, kWhite);
  return c.Take();
}

// Ghosts: tap a row of the ranking and race against that run.
engine::PixelImage Ghosts() {
  PictureCanvas c = Side();
  // The ranking row being tapped.
  c.Rect(40, 60, 420, 100, kWhite, 22);
  c.Frame(40, 60, 420, 100, 6, kGreen, 22);
  c.Circle(95, 110, 30, kGold);
  c.Circle(170, 110, 28, {0.27f, 0.55f, 0.88f, 1});
  c.Rect(215, 94, 210, 32, WithAlpha(kInk, 0.6f), 16);
  Finger(c, {330, 130}, 0.8f);
  c.Arrow({500, 120}, {600, 220}, 14, kGreenDark);
  // The lane: your mower and the ghost beside it.
  c.Rect(0, 260, kSideW, 340, kGrassTall);
  c.Rect(0, 300, kSideW, 260, kGrassMown);
  for (int i = 0; i < 10; ++i) c.Rect(i * 90.0f, 425, 50, 10, WithAlpha(kWhite, 0.7f), 5);
  MowerTop(c, {330, 490}, 0, 1.9f);
  const glm::vec4 ghost{0.75f, 0.88f, 1.0f, 1};
  for (int i = 0; i < 4; ++i)
    c.Line({330, 370 + i * 10.0f}, {430, 370 + i * 10.0f}, 4, WithAlpha(ghost, 0.35f));
  MowerTop(c, {520, 370}, 0, 1.9f, ghost, 0.55f);
  c.Circle(640, 330, 30, WithAlpha(ghost, 0.6f));
  c.Circle(630, 325, 6, kInk);
  c.Circle(652, 325, 6, kInk);
  return c.Take();
}

// Ghost settings, on the whole page: none, your best, automatic (chosen), the top record.
engine::PixelImage GhostSettings() {
  PictureCanvas c = Full();
  const float h = c.designHeight();
  c.Rect(0, 0, kFullW, h, kCreamDark);
  // A gear: settings.
  c.Circle(120, h / 2, 70, kGreenDark);
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * kPi / 4;
    c.Line(glm::vec2(120, h / 2), glm::vec2(120, h / 2) + 92.0f * glm::vec2(std::cos(a), std::sin(a)), 34,
           kGreenDark);
  }
  c.Circle(120, h / 2, 30, kCreamDark);
  const glm::vec4 ghost{0.75f, 0.88f, 1.0f, 1};
  for (int i = 0; i < 4; ++i) {
    const float x = 260 + i * 335.0f;
    const bool chosen = i == 2;
    c.Rect(x, 110, 300, 500, chosen ? kWhite : glm::vec4(0.97f, 0.95f, 0.9f, 1), 36);
    c.Frame(x, 110, 300, 500, chosen ? 12.0f : 5.0f, chosen ? kBoost : kSilver, 36);
    const glm::vec2 m(x + 150, 330);
    switch (i) {
      case 0:  // nobody alongside
        MowerTop(c, m, -kPi / 2, 2.0f);
        c.Ring(m.x + 90, m.y - 110, 46, 12, {0.86f, 0.18f, 0.16f, 1});
        c.Line({m.x + 58, m.y - 78}, {m.x + 122, m.y - 142}, 12, {0.86f, 0.18f, 0.16f, 1});
        break;
      case 1:  // your own best run
        MowerTop(c, m + glm::vec2(-40, 0), -kPi / 2, 2.0f);
        MowerTop(c, m + glm::vec2(50, -40), -kPi / 2, 2.0f, kMowerRed, 0.45f);
        Star(c, {m.x + 90, m.y - 150}, 40, kGold);
        break;
      case 2:  // a rival just above you, picked for you
        MowerTop(c, m + glm::vec2(-40, 0), -kPi / 2, 2.0f);
        MowerTop(c, m + glm::vec2(50, -40), -kPi / 2, 2.0f, ghost, 0.6f);
        c.Arrow({m.x - 100, m.y + 150}, {m.x - 100, m.y + 60}, 12, kGreen);
        c.Circle(m.x + 90, m.y - 150, 40, kGreen);
        c.Line({m.x + 70, m.y - 150}, {m.x + 86, m.y - 132}, 10, kWhite);
        c.Line({m.x + 86, m.y - 132}, {m.x + 114, m.y - 168}, 10, kWhite);
        break;
      default:  // the top record
        MowerTop(c, m + glm::vec2(-40, 0), -kPi / 2, 2.0f);
        MowerTop(c, m + glm::vec2(50, -60), -kPi / 2, 2.0f, kGold, 0.6f);
        Crown(c, {m.x + 70, m.y - 160}, 0.8f, kGold);
        break;
    }
    for (int k = 0; k < 3; ++k)
      c.Rect(x + 60, 490 + k * 30.0f, 180 - k * 40.0f, 14, WithAlpha(kInk, 0.35f), 7);
  }
  return c.Take();
}

// Sharing: your record goes out as a link your friends open to race your ghost.
engine::PixelImage Share() {
  PictureCanvas c = Side();
  // The record card.
  c.Rect(50, 130, 300, 340, kWhite, 30);
  c.Frame(50, 130, 300, 340, 6, kGreen, 30);
  CheckeredFlag(c, {110, 300}, 0.55f);
  c.Ring(250, 230, 56, 10, kInk);
  c.Line({250, 230}, {250, 190}, 8, kInk);
  c.Line({250, 230}, {280, 245}, 8, kInk);
  c.Rect(90, 340, 220, 34, WithAlpha(kGreenDark, 0.8f), 17);
  c.Rect(90, 395, 160, 26, WithAlpha(kInk, 0.4f), 13);
  // The share sign.
  const glm::vec2 a(430, 300), b(500, 250), d(500, 350);
  c.Line(a, b, 10, kGreenDark);
  c.Line(a, d, 10, kGreenDark);
  for (glm::vec2 p : {a, b, d}) c.Circle(p.x, p.y, 22, kGreenDark);
  // Three friends, each with your ghost to race.
  const glm::vec4 friends[3] = {{0.27f, 0.55f, 0.88f, 1}, {0.62f, 0.36f, 0.80f, 1}, kBoost};
  for (int i = 0; i < 3; ++i) {
    const glm::vec2 f(680, 140 + i * 160.0f);
    c.Arrow({530, 300}, f + glm::vec2(-70, 0), 8, WithAlpha(kGreen, 0.9f));
    c.Circle(f.x, f.y - 18, 28, friends[i]);
    c.Rect(f.x - 44, f.y + 12, 88, 50, friends[i], 24);
    MowerTop(c, f + glm::vec2(0, 96), 0, 0.8f, {0.75f, 0.88f, 1.0f, 1}, 0.7f);
  }
  return c.Take();
}

const std::map<std::string, std::function<engine::PixelImage()>, std::less<>>& Pictures() {
  static const std::map<std::string, std::function<engine::PixelImage()>, std::less<>> pictures = {
      {"tips_0101", Garage}, {"tips_0102", TimeAttack},    {"tips_0103", Steering},
      {"tips_0104", Boost},  {"tips_0105", Tuning},        {"tips_0201", Rankings},
      {"tips_0202", Ghosts}, {"tips_0203", GhostSettings}, {"tips_0204", Share},
  };
  return pictures;
}

}  // namespace

std::optional<engine::PixelImage> TipsPictures::Paint(std::string_view name) {
  const auto& pictures = Pictures();
  const auto it = pictures.find(name);
  if (it == pictures.end()) return std::nullopt;
  return it->second();
}

void RegisterTipsPictures() {
  static constexpr std::string_view kFolder = "image/tips/";
  PaintedPictures::Add("Image/Tips/", [](std::string_view key) -> std::optional<engine::PixelImage> {
    if (key.rfind(kFolder, 0) != 0) return std::nullopt;
    return TipsPictures::Paint(key.substr(kFolder.size()));
  });
}

}  // namespace game
