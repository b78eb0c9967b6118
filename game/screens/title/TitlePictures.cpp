#include "game/screens/title/TitlePictures.h"

#include <cmath>

#include "game/looks/PaintedPictures.h"
#include "game/screens/tips/PictureCanvas.h"
#include "game/screens/tips/PictureParts.h"
#include "game/screens/title/TitleScreens.h"

namespace game {

using namespace picture;

namespace {
constexpr float kPi = 3.14159265f;
}  // namespace

engine::PixelImage TitlePictures::Background() {
  constexpr float W = 1920;
  PictureCanvas c(BACKGROUND_WIDTH, BACKGROUND_HEIGHT, W, kSky);
  const float H = c.designHeight();
  c.VerticalGradient(0, H * 0.62f, {0.45f, 0.76f, 0.95f, 1}, {0.86f, 0.95f, 0.99f, 1});
  // The sun, high on the right, behind the clouds.
  c.Circle(1560, 150, 90, WithAlpha({1.0f, 0.88f, 0.35f, 1}, 0.95f));
  for (int i = 0; i < 12; ++i) {
    const float a = static_cast<float>(i) * kPi / 6;
    c.Line(glm::vec2(1560, 150) + 110.0f * glm::vec2(std::cos(a), std::sin(a)),
           glm::vec2(1560, 150) + 145.0f * glm::vec2(std::cos(a), std::sin(a)), 12, WithAlpha(kGold, 0.9f));
  }
  // Soft clouds.
  const glm::vec3 clouds[] = {{260, 170, 1.0f}, {820, 110, 0.8f}, {1420, 200, 1.2f}, {1780, 90, 0.7f}};
  for (const glm::vec3& k : clouds) {
    c.Ellipse(k.x, k.y, 150 * k.z, 46 * k.z, WithAlpha(kWhite, 0.85f));
    c.Ellipse(k.x - 70 * k.z, k.y + 10 * k.z, 90 * k.z, 40 * k.z, WithAlpha(kWhite, 0.85f));
    c.Ellipse(k.x + 60 * k.z, k.y - 22 * k.z, 90 * k.z, 56 * k.z, WithAlpha(kWhite, 0.85f));
  }
  // Far hills, then the hedge line.
  c.Ellipse(380, H * 0.66f, 640, 170, {0.49f, 0.74f, 0.42f, 1});
  c.Ellipse(1500, H * 0.68f, 760, 200, {0.44f, 0.70f, 0.38f, 1});
  for (int i = 0; i < 26; ++i) c.Circle(i * 78.0f, H * 0.62f, 54, {0.24f, 0.52f, 0.22f, 1});
  c.Rect(0, H * 0.62f, W, H * 0.38f, kGrass);
  // Mown stripes running towards the viewer.
  for (int i = -6; i < 14; i += 2) {
    const float x0 = 960 + (i - 4) * 80.0f;
    const float x1 = 960 + (i - 4) * 300.0f;
    c.Polygon({{x0, H * 0.62f}, {x0 + 80, H * 0.62f}, {x1 + 300, H}, {x1, H}}, WithAlpha(kGrassMown, 0.55f));
  }
  // A few flowers in the near grass.
  for (int i = 0; i < 18; ++i) {
    const float x = std::fmod(i * 347.0f + 90, W);
    const float y = H * 0.70f + std::fmod(i * 131.0f, H * 0.28f);
    const glm::vec4 petal = i % 3 == 0 ? kWhite : (i % 3 == 1 ? kGold : glm::vec4(1.0f, 0.6f, 0.7f, 1));
    c.Circle(x, y, 10, petal);
    c.Circle(x, y, 4, kBoost);
  }
  return c.Take();
}

engine::PixelImage TitlePictures::Artwork() {
  constexpr float W = 1200;
  PictureCanvas c(ARTWORK_WIDTH, ARTWORK_HEIGHT, W, {1, 1, 1, 0});
  const float ground = 500;
  // A round patch of lawn under the mower, with its mown path behind it.
  c.Ellipse(600, ground, 560, 80, kGrass);
  c.Polygon({{40, ground - 30}, {560, ground - 40}, {560, ground + 30}, {90, ground + 44}}, kGrassMown);
  for (int i = 0; i < 9; ++i) Tuft(c, {700 + i * 52.0f, ground - 6 + (i % 2) * 16.0f}, 1.3f, kGrassTall);
  CheckeredFlag(c, {1040, ground + 10}, 1.4f);
  // Speed lines and the clippings the mower throws out behind it.
  for (int i = 0; i < 5; ++i)
    c.Line({60.0f + i * 20, 300 + i * 36.0f}, {300.0f + i * 10, 300 + i * 36.0f}, 10,
           WithAlpha(kWhite, 0.85f));
  for (int i = 0; i < 16; ++i) {
    const float x = 180 + std::fmod(i * 53.0f, 220);
    const float y = ground - 60 - std::fmod(i * 37.0f, 140);
    c.Line({x, y}, {x + 14, y - 8}, 7, i % 2 ? kGrassMown : kGrass);
  }
  MowerSide(c, 420, ground + 8, 1.45f);
  // Motion puffs under the wheels.
  for (int i = 0; i < 3; ++i)
    c.Circle(330.0f - i * 50, ground - 10 - i * 6.0f, 26.0f - i * 5, WithAlpha(kWhite, 0.7f));
  return c.Take();
}

void RegisterTitlePictures() {
  PaintedPictures::Add(
      TitlePicturePaths::BACKGROUND,
      [](std::string_view) -> std::optional<engine::PixelImage> { return TitlePictures::Background(); });
  PaintedPictures::Add(TitlePicturePaths::ARTWORK, [](std::string_view) -> std::optional<engine::PixelImage> {
    return TitlePictures::Artwork();
  });
}

}  // namespace game
