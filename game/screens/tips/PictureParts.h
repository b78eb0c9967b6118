#pragma once

#include <glm/glm.hpp>

#include "game/screens/tips/PictureCanvas.h"

namespace game::picture {

// The colours the painted pictures share with the screens: the green and cream of the layouts, the
// grass, boost and energy colours of the courses.
inline constexpr glm::vec4 kCream{1.00f, 0.97f, 0.91f, 1.0f};
inline constexpr glm::vec4 kCreamDark{0.94f, 0.90f, 0.82f, 1.0f};
inline constexpr glm::vec4 kGreen{0.36f, 0.73f, 0.27f, 1.0f};
inline constexpr glm::vec4 kGreenDark{0.24f, 0.56f, 0.18f, 1.0f};
inline constexpr glm::vec4 kGrass{0.36f, 0.80f, 0.22f, 1.0f};
inline constexpr glm::vec4 kGrassMown{0.55f, 0.88f, 0.38f, 1.0f};
inline constexpr glm::vec4 kGrassTall{0.22f, 0.58f, 0.16f, 1.0f};
inline constexpr glm::vec4 kBoost{1.00f, 0.50f, 0.10f, 1.0f};
inline constexpr glm::vec4 kEnergy{0.30f, 0.85f, 1.00f, 1.0f};
inline constexpr glm::vec4 kMowerRed{0.91f, 0.26f, 0.18f, 1.0f};
inline constexpr glm::vec4 kMowerRedDark{0.68f, 0.16f, 0.12f, 1.0f};
inline constexpr glm::vec4 kInk{0.23f, 0.29f, 0.21f, 1.0f};
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kGold{1.00f, 0.80f, 0.18f, 1.0f};
inline constexpr glm::vec4 kSilver{0.78f, 0.80f, 0.84f, 1.0f};
inline constexpr glm::vec4 kBronze{0.80f, 0.52f, 0.28f, 1.0f};
inline constexpr glm::vec4 kSky{0.56f, 0.83f, 0.96f, 1.0f};
inline constexpr glm::vec4 kSkin{1.00f, 0.82f, 0.66f, 1.0f};

constexpr glm::vec4 WithAlpha(glm::vec4 c, float a) {
  return {c.x, c.y, c.z, a};
}

// The ride-on mower seen from the side, facing right, its wheels standing on `ground` at `x` (the rear
// wheel's centre); `size` 1 is about 300 design units long.
void MowerSide(PictureCanvas& c, float x, float ground, float size, glm::vec4 body = kMowerRed,
               float alpha = 1.0f);
// The mower seen from above, centred at `at`, heading along `heading` (radians, 0 = right); an `alpha`
// below 1 pales it towards white, the look of a ghost.
void MowerTop(PictureCanvas& c, glm::vec2 at, float heading, float size, glm::vec4 body = kMowerRed,
              float alpha = 1.0f);
// A tuft of grass blades standing on `base`.
void Tuft(PictureCanvas& c, glm::vec2 base, float size, glm::vec4 color);
// A fingertip pressing at `at` (the round pad with a ring where it touches).
void Finger(PictureCanvas& c, glm::vec2 at, float size);
// A chequered flag on a pole whose foot is at `foot`.
void CheckeredFlag(PictureCanvas& c, glm::vec2 foot, float size);
// A five-pointed star.
void Star(PictureCanvas& c, glm::vec2 centre, float r, glm::vec4 color);
// A gold coin.
void Coin(PictureCanvas& c, glm::vec2 centre, float r);
// A little crown.
void Crown(PictureCanvas& c, glm::vec2 centre, float size, glm::vec4 color);

}  // namespace game::picture
