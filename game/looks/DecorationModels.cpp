/*
 * Builds the decoration meshes from simple coloured solids. Build picks a model function by name,
 * the function returns a list of primitives with their placements, and LowPoly::Merge joins the
 * list into one mesh. The placements share one local space in which y is up and faces look along
 * positive z, so models with negative z sit towards the back.
 */
#include "game/looks/DecorationModels.h"

#include <cmath>
#include <vector>

#include "engine/render/MeshBuilder.h"
#include "game/looks/LowPoly.h"

namespace game {

namespace {

using engine::MeshBuilder;
using Parts = std::vector<LowPoly::Part>;

// Several colours serve more than one model: kRibbon also paints the umbrella, rocket fins and
// gnome hat, and kDuck the flower's centre and a balloon. Changing one changes them all.
constexpr glm::vec4 kStraw{0.93f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec4 kRibbon{0.85f, 0.15f, 0.20f, 1.0f};
constexpr glm::vec4 kOrange{1.0f, 0.45f, 0.08f, 1.0f};
constexpr glm::vec4 kTerracotta{0.78f, 0.38f, 0.22f, 1.0f};
constexpr glm::vec4 kLeaf{0.25f, 0.62f, 0.20f, 1.0f};
constexpr glm::vec4 kPink{1.0f, 0.45f, 0.65f, 1.0f};
constexpr glm::vec4 kDuck{1.0f, 0.85f, 0.10f, 1.0f};
constexpr glm::vec4 kBrown{0.50f, 0.32f, 0.18f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.78f, 0.10f, 1.0f};
constexpr glm::vec4 kRuby{0.85f, 0.05f, 0.25f, 1.0f};
constexpr glm::vec4 kSnow{0.96f, 0.98f, 1.0f, 1.0f};
constexpr glm::vec4 kDragon{0.35f, 0.70f, 0.30f, 1.0f};
constexpr glm::vec4 kUfo{0.65f, 0.75f, 0.85f, 1.0f};
constexpr glm::vec4 kGlass{0.50f, 0.90f, 1.0f, 1.0f};
constexpr glm::vec4 kBlue{0.20f, 0.45f, 0.95f, 1.0f};
constexpr glm::vec4 kSkin{1.0f, 0.80f, 0.62f, 1.0f};

// Angles are in degrees. Callers pass empty braces for the rotation when they only need a scale.
glm::mat4 At(float x, float y, float z, glm::vec3 euler = glm::vec3(0.0f),
             glm::vec3 scale = glm::vec3(1.0f)) {
  return LowPoly::Place({x, y, z}, euler, scale);
}

// The ribbon is slightly wider than the crown of the hat, 0.135 against 0.13, so it shows outside
// it instead of being buried.
Parts StrawHat() {
  return {{MeshBuilder::Cylinder(0.26f, 0.03f, 12, kStraw), At(0, 0.0f, 0)},
          {MeshBuilder::Cylinder(0.13f, 0.12f, 10, kStraw), At(0, 0.07f, 0)},
          {MeshBuilder::Cylinder(0.135f, 0.035f, 10, kRibbon), At(0, 0.035f, 0)}};
}

// The white stripe is its own short cylinder, a little wider than the cone at that height so that
// it shows around it.
Parts TrafficCone() {
  return {{MeshBuilder::Box({0.26f, 0.03f, 0.26f}, kOrange), At(0, 0.0f, 0)},
          {MeshBuilder::Cone(0.11f, 0.34f, 10, kOrange), At(0, 0.18f, 0)},
          {MeshBuilder::Cylinder(0.075f, 0.05f, 10, LowPoly::kWhite), At(0, 0.16f, 0)}};
}

Parts SunUmbrella() {
  Parts p{{MeshBuilder::Cylinder(0.015f, 0.75f, 6, LowPoly::kSteel), At(0.12f, 0.2f, -0.15f)}};
  // Eight panels is an even number, so the two colours still alternate where the last panel meets
  // the first.
  const glm::vec4 stripes[2] = {kRibbon, LowPoly::kWhite};
  for (int i = 0; i < 8; ++i) {
    const float a = static_cast<float>(i) * 45.0f;
    // Each panel sits 0.17 from the pole at (0.12, -0.15) and is turned by -a, which keeps its
    // long side pointing away from the pole. For i = 2 the angle is 90, giving x = 0.12 and z =
    // 0.02.
    p.push_back({MeshBuilder::Box({0.36f, 0.02f, 0.16f}, stripes[i % 2]),
                 At(0.12f + 0.17f * std::cos(glm::radians(a)), 0.55f,
                    -0.15f + 0.17f * std::sin(glm::radians(a)), {0, -a, 12.0f})});
  }
  return p;
}

Parts FlowerPot() {
  Parts p{{MeshBuilder::Cylinder(0.1f, 0.14f, 8, kTerracotta), At(0, 0.07f, 0)},
          {MeshBuilder::Cylinder(0.015f, 0.16f, 5, kLeaf), At(0, 0.22f, 0)}};
  for (int i = 0; i < 5; ++i) {
    // Five petals 72 degrees apart close the circle; changing the count means changing the step
    // too.
    const float a = glm::radians(static_cast<float>(i) * 72.0f);
    p.push_back(
        {MeshBuilder::Sphere(0.05f, 2, 5, kPink), At(0.06f * std::cos(a), 0.31f, 0.06f * std::sin(a))});
  }
  // Set slightly higher than the petals, 0.32 against 0.31, so the centre is not lost among them.
  p.push_back({MeshBuilder::Sphere(0.045f, 2, 6, kDuck), At(0, 0.32f, 0)});
  return p;
}

Parts RubberDuck() {
  // The body is a sphere squashed to 0.8 in height and stretched to 1.25 in length. Head, eyes and
  // beak then step forward along z, at 0.06, 0.11 and 0.15.
  return {{MeshBuilder::Sphere(0.12f, 3, 8, kDuck), At(0, 0.1f, 0, {}, {1.0f, 0.8f, 1.25f})},
          {MeshBuilder::Sphere(0.075f, 3, 8, kDuck), At(0, 0.24f, 0.06f)},
          {MeshBuilder::Box({0.07f, 0.03f, 0.08f}, kOrange), At(0, 0.23f, 0.15f)},
          {MeshBuilder::Box({0.02f, 0.02f, 0.02f}, LowPoly::kCharcoal), At(0.045f, 0.27f, 0.11f)},
          {MeshBuilder::Box({0.02f, 0.02f, 0.02f}, LowPoly::kCharcoal), At(-0.045f, 0.27f, 0.11f)}};
}

Parts RacingFlag() {
  Parts p{{MeshBuilder::Cylinder(0.012f, 0.7f, 6, LowPoly::kSteel), At(-0.18f, 0.15f, -0.2f)}};
  // Squares are spaced by their own size, 0.07, so they touch without gaps. The extra 0.035 is
  // half a square and puts the first column's edge on the pole: its centre is at x = -0.215, the
  // last one's at -0.425.
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 3; ++y)
      p.push_back(
          {MeshBuilder::Box({0.07f, 0.07f, 0.01f}, (x + y) % 2 ? LowPoly::kCharcoal : LowPoly::kWhite),
           At(-0.18f - 0.035f - 0.07f * static_cast<float>(x), 0.45f - 0.07f * static_cast<float>(y),
              -0.2f)});
  return p;
}

Parts Antlers() {
  Parts p;
  // The side factor mirrors both the x position and the roll. On the right the main stem leans
  // outwards by 25 degrees and the last tine inwards by 10; the left side does the opposite.
  for (float side : {-1.0f, 1.0f}) {
    p.push_back(
        {MeshBuilder::Cylinder(0.02f, 0.25f, 5, kBrown), At(side * 0.09f, 0.1f, 0, {0, 0, side * -25.0f})});
    p.push_back({MeshBuilder::Cylinder(0.016f, 0.14f, 5, kBrown),
                 At(side * 0.17f, 0.2f, 0.02f, {0, 0, side * -70.0f})});
    p.push_back(
        {MeshBuilder::Cylinder(0.016f, 0.12f, 5, kBrown), At(side * 0.14f, 0.26f, 0, {0, 0, side * 10.0f})});
  }
  return p;
}

Parts Crown() {
  Parts p{{MeshBuilder::Cylinder(0.12f, 0.07f, 10, kGold), At(0, 0.035f, 0)}};
  // Six points 60 degrees apart stand on a circle of 0.1, just inside the band's radius of 0.12.
  for (int i = 0; i < 6; ++i) {
    const float a = glm::radians(static_cast<float>(i) * 60.0f);
    p.push_back(
        {MeshBuilder::Cone(0.035f, 0.1f, 5, kGold), At(0.1f * std::cos(a), 0.12f, 0.1f * std::sin(a))});
  }
  // Centred on the band's surface at the front, so half of the ruby stands out.
  p.push_back({MeshBuilder::Sphere(0.03f, 2, 6, kRuby), At(0, 0.04f, 0.12f)});
  return p;
}

Parts RocketBooster() {
  // Body, nose and nozzle each carry the same pitch, as there is no shared parent transform.
  // Turning the booster means changing all of their angles and positions together.
  return {{MeshBuilder::Cylinder(0.09f, 0.38f, 10, LowPoly::kWhite), At(0, -0.35f, -0.42f, {-70, 0, 0})},
          {MeshBuilder::Cone(0.09f, 0.14f, 10, kRibbon), At(0, -0.28f, -0.23f, {-70, 0, 0})},
          {MeshBuilder::Cylinder(0.07f, 0.06f, 10, LowPoly::kCharcoal), At(0, -0.41f, -0.6f, {-70, 0, 0})},
          {MeshBuilder::Box({0.3f, 0.02f, 0.1f}, kRibbon), At(0, -0.4f, -0.55f, {20, 0, 0})}};
}

Parts Snowman() {
  // The balls overlap: their centres are 0.15 apart while their radii add up to 0.19, so no gap
  // shows at the neck. The carrot's 90 degree pitch lays the cone forward along z.
  return {{MeshBuilder::Sphere(0.11f, 3, 8, kSnow), At(0, 0.09f, 0)},
          {MeshBuilder::Sphere(0.08f, 3, 8, kSnow), At(0, 0.24f, 0)},
          {MeshBuilder::Cone(0.02f, 0.08f, 5, kOrange), At(0, 0.24f, 0.1f, {90, 0, 0})},
          {MeshBuilder::Cylinder(0.06f, 0.08f, 8, LowPoly::kCharcoal), At(0, 0.35f, 0)},
          {MeshBuilder::Cylinder(0.09f, 0.015f, 8, LowPoly::kCharcoal), At(0, 0.31f, 0)}};
}

Parts DragonWings() {
  Parts p;
  // Each wing is two panels. The outer one sits farther out and higher and rolls 45 degrees
  // instead of 25, which gives the wing its upward bend; the side factor mirrors position, yaw and
  // roll.
  for (float side : {-1.0f, 1.0f}) {
    p.push_back({MeshBuilder::Box({0.45f, 0.02f, 0.22f}, kDragon),
                 At(side * 0.3f, -0.25f, -0.3f, {0, side * 15.0f, side * 25.0f})});
    p.push_back({MeshBuilder::Box({0.3f, 0.02f, 0.14f}, kDragon),
                 At(side * 0.55f, -0.08f, -0.35f, {0, side * 25.0f, side * 45.0f})});
  }
  return p;
}

Parts UfoSaucer() {
  // The dome is a sphere flattened to 0.7 whose lower part sinks into the disc, and the thin rod
  // carries the saucer above the mount.
  return {{MeshBuilder::Cylinder(0.3f, 0.05f, 14, kUfo), At(0, 0.35f, 0)},
          {MeshBuilder::Sphere(0.13f, 3, 10, kGlass), At(0, 0.41f, 0, {}, {1.0f, 0.7f, 1.0f})},
          {MeshBuilder::Cylinder(0.012f, 0.3f, 5, LowPoly::kSteel), At(0, 0.17f, 0)}};
}

Parts PartyBalloons() {
  const glm::vec4 colours[3] = {kRibbon, kBlue, kDuck};
  Parts p;
  for (int i = 0; i < 3; ++i) {
    // Gives x = -0.14, 0 and 0.14. Each string sits at half its balloon's x and leans outwards by
    // 5.6 degrees for the outer two, so the strings spread from near one point.
    const float x = (static_cast<float>(i) - 1.0f) * 0.14f;
    p.push_back({MeshBuilder::Cylinder(0.006f, 0.55f, 4, LowPoly::kWhite),
                 At(x * 0.5f, 0.0f, -0.2f, {0, 0, -x * 40.0f})});
    // The i % 2 term lifts only the middle balloon, to 0.38 against 0.33 for its neighbours.
    p.push_back({MeshBuilder::Sphere(0.1f, 3, 8, colours[i]),
                 At(x, 0.33f + 0.05f * static_cast<float>(i % 2), -0.2f, {}, {1.0f, 1.2f, 1.0f})});
  }
  return p;
}

Parts GnomeBuddy() {
  // The whole figure stands to one side at x = 0.25. The white beard is a cone turned by 180
  // degrees so its tip points down, moved forward to sit in front of the face.
  return {{MeshBuilder::Cylinder(0.06f, 0.12f, 8, kBlue), At(0.25f, -0.2f, -0.3f)},
          {MeshBuilder::Sphere(0.05f, 2, 8, kSkin), At(0.25f, -0.1f, -0.3f)},
          {MeshBuilder::Cone(0.07f, 0.18f, 8, kRibbon), At(0.25f, 0.0f, -0.3f)},
          {MeshBuilder::Cone(0.05f, 0.08f, 6, LowPoly::kWhite), At(0.25f, -0.15f, -0.25f, {180, 0, 0})}};
}

}  // namespace

// Each name here has a branch in Build. A new decoration needs an entry, a matching branch and a
// larger array size; with the branch left out, Build returns null for it.
const std::string_view DecorationModels::kAssetNames[14] = {
    "StrawHat", "TrafficCone",   "SunUmbrella", "FlowerPot",   "RubberDuck", "RacingFlag",    "Antlers",
    "Crown",    "RocketBooster", "Snowman",     "DragonWings", "UfoSaucer",  "PartyBalloons", "GnomeBuddy"};

// Names are compared exactly, including case, and an unknown one gives null, so callers must check
// the result.
engine::MeshPtr DecorationModels::Build(std::string_view name) {
  Parts parts;
  if (name == "StrawHat")
    parts = StrawHat();
  else if (name == "TrafficCone")
    parts = TrafficCone();
  else if (name == "SunUmbrella")
    parts = SunUmbrella();
  else if (name == "FlowerPot")
    parts = FlowerPot();
  else if (name == "RubberDuck")
    parts = RubberDuck();
  else if (name == "RacingFlag")
    parts = RacingFlag();
  else if (name == "Antlers")
    parts = Antlers();
  else if (name == "Crown")
    parts = Crown();
  else if (name == "RocketBooster")
    parts = RocketBooster();
  else if (name == "Snowman")
    parts = Snowman();
  else if (name == "DragonWings")
    parts = DragonWings();
  else if (name == "UfoSaucer")
    parts = UfoSaucer();
  else if (name == "PartyBalloons")
    parts = PartyBalloons();
  else if (name == "GnomeBuddy")
    parts = GnomeBuddy();
  else
    return nullptr;
  // Reached only for a known name, so the list has parts in it.
  return LowPoly::Merge(parts);
}

}  // namespace game
