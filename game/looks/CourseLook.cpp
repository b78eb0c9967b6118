#include "game/looks/CourseLook.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/course/BoostGrass.h"
#include "game/course/BoxZone.h"
#include "game/course/Fence.h"
#include "game/course/FieldLayers.h"
#include "game/course/Grass.h"
#include "game/course/MapTile.h"
#include "game/course/Stage.h"
#include "game/looks/CourseTheme.h"
#include "game/looks/GrassField.h"
#include "game/looks/LowPoly.h"

namespace game {

namespace {

using engine::MeshBuilder;
using Parts = std::vector<LowPoly::Part>;

constexpr glm::vec4 kEnergyTint{0.30f, 0.85f, 1.0f, 1.0f};
constexpr glm::vec4 kPadOrange{1.0f, 0.50f, 0.10f, 1.0f};
constexpr glm::vec4 kPadYellow{1.0f, 0.90f, 0.20f, 1.0f};
constexpr glm::vec4 kGem{0.35f, 0.95f, 1.0f, 1.0f};

// A deterministic shuffle of a cell's coordinates, so every run of a course looks the same.
float Hash(int x, int z, int salt) {
  // Negative coordinates, which Trees passes for its outer band, wrap to large unsigned values,
  // and the multiplications wrap too, both well defined. Different salts give one cell several
  // unrelated values.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u ^
                    static_cast<std::uint32_t>(salt) * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // The low 16 bits are divided by 65535, so the result runs from 0 to 1 with both ends included;
  // code that turns it into an index must allow for exactly 1.
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Scenery is merged in square blocks of the course, one mesh each, so the blocks out of view are not
// drawn at all (the vertex stage would run for every part of one mesh over the whole course).
constexpr float kSceneryBlock = 16.0f;

// The course's scenery never changes once built and nothing reads it back, so only the renderer keeps it.
void AddStatic(engine::GameObject* parent, const char* name, const Parts& parts,
               std::shared_ptr<engine::Material> material = nullptr) {
  if (parts.empty()) return;
  std::vector<std::pair<glm::ivec2, Parts>> blocks;
  for (const LowPoly::Part& part : parts) {
    const glm::ivec2 block(glm::floor(glm::vec2(part.matrix[3].x, part.matrix[3].z) / kSceneryBlock));
    auto it = std::find_if(blocks.begin(), blocks.end(), [&](const auto& b) { return b.first == block; });
    if (it == blocks.end()) it = blocks.insert(blocks.end(), {block, {}});
    it->second.push_back(part);
  }
  engine::GameObject* group = engine::GameObject::Create(name, parent);
  for (auto& [block, blockParts] : blocks) {
    engine::MeshPtr mesh = LowPoly::Merge(blockParts);
    mesh->MarkNoLongerReadable();
    LowPoly::AddPart(group, name, std::move(mesh), glm::vec3(0.0f), glm::vec3(0.0f), material);
  }
}

// One fence cell's standing parts and the rail that joins it to a neighbour, in the theme's style: a
// white picket fence on wooden posts, iron park railings with gilded tips, or a clipped box hedge.
Parts Fences(const std::set<std::pair<int, int>>& cells, const CourseTheme& theme) {
  using Style = CourseTheme::FenceStyle;
  engine::MeshPtr post, cap, rail;
  std::vector<float> railHeights;
  float postY = 0.375f, capY = 0.79f;
  switch (theme.fence) {
    case Style::Picket:
      post = MeshBuilder::Box({0.18f, 0.75f, 0.18f}, theme.post);
      cap = MeshBuilder::Box({0.24f, 0.08f, 0.24f}, theme.rail);
      rail = MeshBuilder::Box({0.08f, 0.1f, 1.0f}, theme.rail);
      railHeights = {0.32f, 0.6f};
      break;
    case Style::Railing:
      post = MeshBuilder::Cylinder(0.06f, 0.9f, 6, theme.post);
      cap = MeshBuilder::Cone(0.07f, 0.16f, 6, theme.rail);
      rail = MeshBuilder::Box({0.05f, 0.05f, 1.0f}, theme.post);
      railHeights = {0.15f, 0.78f};
      postY = 0.45f;
      capY = 0.98f;
      break;
    case Style::Hedge:
      post = MeshBuilder::Box({0.6f, 0.55f, 0.6f}, theme.post);
      cap = MeshBuilder::Box({0.62f, 0.06f, 0.62f},
                             glm::mix(theme.post, glm::vec4(0.5f, 0.8f, 0.3f, 1.0f), 0.3f));
      rail = MeshBuilder::Box({0.52f, 0.5f, 1.0f}, theme.post);
      railHeights = {0.25f};
      postY = 0.275f;
      capY = 0.56f;
      break;
  }
  Parts parts;
  auto has = [&](int x, int z) { return cells.count({x, z}) > 0; };
  for (const auto& [x, z] : cells) {
    const glm::vec3 c(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f);
    parts.push_back({post, LowPoly::Place(c + glm::vec3(0, postY, 0))});
    parts.push_back({cap, LowPoly::Place(c + glm::vec3(0, capY, 0))});
    // Rails run to the neighbours, diagonals only where no straight run already joins them.
    const std::pair<int, int> dirs[4] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& [dx, dz] : dirs) {
      if (!has(x + dx, z + dz)) continue;
      const bool diagonal = dx != 0 && dz != 0;
      if (diagonal && (has(x + dx, z) || has(x, z + dz))) continue;
      const float length = diagonal ? 1.4142f : 1.0f;
      const float yaw = glm::degrees(std::atan2(static_cast<float>(dx), static_cast<float>(dz)));
      const glm::vec3 mid = c + glm::vec3(static_cast<float>(dx), 0, static_cast<float>(dz)) * 0.5f;
      for (float h : railHeights)
        parts.push_back({rail, LowPoly::Place(mid + glm::vec3(0, h, 0), {0, yaw, 0}, {1, 1, length})});
      // Park railings have a bar between the posts too.
      if (theme.fence == Style::Railing)
        parts.push_back({post, LowPoly::Place(mid + glm::vec3(0, postY * 0.9f, 0), {}, {0.7f, 0.9f, 0.7f})});
    }
  }
  return parts;
}

// Turns each tile's character into placed parts; a character without a case adds nothing. The
// meshes are built once and shared by all tiles, and the variation between cells comes from Hash
// alone.
Parts Decorations(const std::vector<std::pair<glm::ivec2, char>>& tiles, const CourseTheme& theme) {
  const auto water = MeshBuilder::Box({1.0f, 0.04f, 1.0f}, theme.water);
  const auto ripple = MeshBuilder::Box({0.35f, 0.01f, 0.08f}, theme.waterLight);
  const auto soil = MeshBuilder::Box({0.92f, 0.08f, 0.92f}, theme.soil);
  const auto leaf = MeshBuilder::Sphere(0.16f, 2, 5, theme.leaf);
  const auto stone = MeshBuilder::Box({0.42f, 0.05f, 0.36f}, theme.stone);
  const auto rock = theme.rocksAsTopiary ? MeshBuilder::Sphere(0.32f, 3, 8, theme.rock)
                                         : MeshBuilder::Sphere(0.3f, 2, 6, theme.rock);
  const auto planter = MeshBuilder::Box({0.5f, 0.12f, 0.5f}, theme.stone);
  std::vector<engine::MeshPtr> flowers;
  for (const glm::vec4& colour : theme.flowers) flowers.push_back(MeshBuilder::Sphere(0.09f, 2, 5, colour));
  Parts parts;
  for (const auto& [cell, kind] : tiles) {
    const int x = cell.x;
    const int z = cell.y;
    const glm::vec3 c(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f);
    switch (kind) {
      case '~':
        parts.push_back({water, LowPoly::Place(c + glm::vec3(0, 0.015f, 0))});
        // The offset reaches 0.3 either way, so the 0.35 wide ripple ends at most 0.475 from the
        // centre and stays within its cell. Its height comes to 0.04 * 0.6 + 0.04 = 0.064, above
        // the water's top at 0.035.
        parts.push_back(
            {ripple, LowPoly::Place(c + glm::vec3(Hash(x, z, 1) - 0.5f, 0.04f, Hash(x, z, 2) - 0.5f) * 0.6f +
                                    glm::vec3(0, 0.04f, 0))});
        break;
      case '*':
        parts.push_back({soil, LowPoly::Place(c + glm::vec3(0, 0.04f, 0))});
        for (int i = 0; i < 3; ++i) {
          // Leaf and bloom share this offset, so each flower sits right above its own leaf. Scaled
          // by 0.55 it reaches 0.275, which keeps the leaf, 0.16 in radius, over the soil plate.
          const glm::vec3 off(Hash(x, z, 10 + i) - 0.5f, 0, Hash(x, z, 20 + i) - 0.5f);
          parts.push_back({leaf, LowPoly::Place(c + off * 0.55f + glm::vec3(0, 0.14f, 0))});
          // The factor 3.99 maps 0 to 1 onto the indices 0 to 3, and a hash of exactly 1 still
          // gives 3. The theme therefore has to supply at least four flower colours.
          parts.push_back({flowers[static_cast<size_t>(Hash(x, z, 30 + i) * 3.99f)],
                           LowPoly::Place(c + off * 0.55f + glm::vec3(0, 0.3f, 0))});
        }
        break;
      case '=':
        parts.push_back(
            {stone, LowPoly::Place(c + glm::vec3(-0.2f, 0.025f, -0.2f), {0, Hash(x, z, 3) * 30.0f, 0})});
        parts.push_back(
            {stone, LowPoly::Place(c + glm::vec3(0.22f, 0.025f, 0.2f), {0, Hash(x, z, 4) * 30.0f, 0})});
        break;
      case 'o': {
        // Sizes run from 0.7 to 1.3.
        const float s = 0.7f + 0.6f * Hash(x, z, 5);
        if (theme.rocksAsTopiary) {
          parts.push_back({planter, LowPoly::Place(c + glm::vec3(0, 0.06f, 0))});
          // The planter's top is at 0.12. At s = 1 the ball's centre is at 0.42 and its radius is
          // 0.32, so it sinks 0.02 into the planter and leaves no gap.
          parts.push_back({rock, LowPoly::Place(c + glm::vec3(0, 0.12f + 0.3f * s, 0), {}, glm::vec3(s))});
        } else {
          // The stone is flattened to 0.7 of its height and placed low: at s = 1 it reaches 0.21
          // below a centre at 0.12, so its underside is buried.
          parts.push_back({rock, LowPoly::Place(c + glm::vec3(0, 0.12f * s, 0), {0, Hash(x, z, 6) * 90.0f, 0},
                                                {s, 0.7f * s, s})});
        }
        break;
      }
      default:
        break;
    }
  }
  return parts;
}

// Trees in a band around the course, so the horizon is a garden and not the edge of the world: fruit and
// fir trees for a garden, broad round crowns for a park, tall narrow cypresses for an estate.
Parts Trees(int width, int height, const CourseTheme& theme) {
  using Style = CourseTheme::TreeStyle;
  const auto trunk = MeshBuilder::Cylinder(0.18f, 1.2f, 6, theme.trunk);
  const auto crownDark = MeshBuilder::Cone(1.1f, 2.2f, 7, theme.leafDark);
  const auto crownLight = MeshBuilder::Sphere(1.0f, 3, 7, theme.leafLight);
  const auto crownBroad = MeshBuilder::Sphere(1.5f, 3, 8, theme.leafLight);
  const auto crownBroadDark = MeshBuilder::Sphere(1.1f, 3, 7, theme.leafDark);
  const auto cypress = MeshBuilder::Sphere(0.7f, 3, 7, theme.leafDark);
  Parts parts;
  const int margin = 14;
  const int step = theme.trees == Style::Cypress ? 2 : 3;
  for (int z = -margin; z < height + margin; z += step) {
    for (int x = -margin; x < width + margin; x += step) {
      const bool inside = x > -3 && x < width + 2 && z > -3 && z < height + 2;
      if (inside) continue;
      const float s = 0.8f + 0.6f * Hash(x, z, 43);
      if (theme.trees == Style::Cypress) {
        // Planted in lines: only the rows nearest the course, no jitter, and only every other cell.
        const bool row = x == -4 || z == -4 || x == width + 3 || z == height + 3 || x == -10 || z == -10 ||
                         x == width + 9 || z == height + 9;
        if (!row && Hash(x, z, 40) < 0.85f) continue;
        const glm::vec3 p(static_cast<float>(x), 0.0f, static_cast<float>(z));
        const float tall = 1.0f + 0.25f * Hash(x, z, 46);
        parts.push_back({trunk, LowPoly::Place(p + glm::vec3(0, 0.4f, 0), {}, {0.8f, 0.6f, 0.8f})});
        parts.push_back(
            {cypress, LowPoly::Place(p + glm::vec3(0, 2.2f * tall, 0), {}, {1.0f, 3.2f * tall, 1.0f})});
        continue;
      }
      if (Hash(x, z, 40) < 0.35f) continue;
      const glm::vec3 p(static_cast<float>(x) + Hash(x, z, 41) * 2.0f, 0.0f,
                        static_cast<float>(z) + Hash(x, z, 42) * 2.0f);
      if (theme.trees == Style::Parkland) {
        parts.push_back(
            {trunk, LowPoly::Place(p + glm::vec3(0, 0.9f * s, 0), {}, {1.3f * s, 1.5f * s, 1.3f * s})});
        parts.push_back({Hash(x, z, 44) < 0.5f ? crownBroad : crownBroadDark,
                         LowPoly::Place(p + glm::vec3(0, 2.6f * s, 0), {0, Hash(x, z, 45) * 60, 0},
                                        glm::vec3(s, 0.8f * s, s))});
        continue;
      }
      parts.push_back({trunk, LowPoly::Place(p + glm::vec3(0, 0.6f * s, 0), {}, glm::vec3(s))});
      if (Hash(x, z, 44) < 0.5f)
        parts.push_back({crownDark, LowPoly::Place(p + glm::vec3(0, 2.1f * s, 0), {0, Hash(x, z, 45) * 60, 0},
                                                   glm::vec3(s))});
      else
        parts.push_back({crownLight, LowPoly::Place(p + glm::vec3(0, 1.9f * s, 0),
                                                    {0, Hash(x, z, 45) * 60, 0}, glm::vec3(s))});
    }
  }
  return parts;
}

// A chequered line across the goal with a chequered banner on two posts over it.
Parts StartGate(const BoxZone& goal, bool alongX) {
  const glm::vec3 centre = goal.transform().position();
  const glm::vec3 size = goal.size;
  // Across the direction of travel: the line spans the zone's other axis.
  const glm::vec3 across = alongX ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
  const glm::vec3 ahead = alongX ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
  const float span = alongX ? size.z : size.x;
  const auto white = MeshBuilder::Box({0.5f, 0.03f, 0.5f}, LowPoly::kWhite);
  const auto black = MeshBuilder::Box({0.5f, 0.03f, 0.5f}, LowPoly::kCharcoal);
  const auto bannerWhite = MeshBuilder::Box({0.5f, 0.4f, 0.06f}, LowPoly::kWhite);
  const auto bannerBlack = MeshBuilder::Box({0.5f, 0.4f, 0.06f}, LowPoly::kCharcoal);
  const auto pole = MeshBuilder::Cylinder(0.09f, 2.8f, 8, LowPoly::kMowerRed);
  const float yaw = alongX ? 90.0f : 0.0f;
  Parts parts;
  // The line is made of whole tiles of 0.5, and a remainder is cut off. A span of 4 gives 8 tiles,
  // with centres from -1.75 to 1.75 around the goal.
  const int n = static_cast<int>(span / 0.5f);
  const glm::vec3 start = glm::vec3(centre.x, 0.0f, centre.z) - across * (span * 0.5f - 0.25f);
  for (int i = 0; i < n; ++i) {
    for (int row = 0; row < 2; ++row) {
      const glm::vec3 p =
          start + across * (0.5f * static_cast<float>(i)) + ahead * (0.5f * static_cast<float>(row) - 0.25f);
      // The parity of column plus row alternates the colours in both directions.
      parts.push_back({(i + row) % 2 ? black : white, LowPoly::Place(p + glm::vec3(0, 0.2f, 0))});
    }
    for (int row = 0; row < 2; ++row) {
      const glm::vec3 p = start + across * (0.5f * static_cast<float>(i));
      parts.push_back(
          {(i + row) % 2 ? black : white,
           LowPoly::Place(p + glm::vec3(0, 2.55f + 0.4f * static_cast<float>(row), 0), {0, yaw - 90.0f, 0})});
    }
  }
  // The poles stand 0.1 beyond each end of the line, at 2.1 from the centre for a span of 4.
  for (float side : {-1.0f, 1.0f})
    parts.push_back(
        {pole, LowPoly::Place(glm::vec3(centre.x, 1.4f, centre.z) + across * (side * (span * 0.5f + 0.1f)))});
  return parts;
}

}  // namespace

// The object is created in the stage's own scene, without a parent, and is fully built when it is
// returned. A null goal is allowed and leaves out the start gate.
CourseLook* CourseLook::Dress(Stage& stage, const BoxZone* goal, float startYaw, int grade) {
  engine::GameObject* object = engine::GameObject::Create("CourseLook", nullptr, stage.gameObject()->scene());
  auto* look = object->AddComponent<CourseLook>();
  look->Build(stage, goal, startYaw, CourseThemeTable::Shipped().ForGrade(grade));
  return look;
}

bool CourseLook::TravelsAlongX(const std::set<std::pair<int, int>>& fences, int width, int height,
                               glm::vec3 centre, float startYaw) {
  // The course runs where the way is open: from the zone's centre, count the open cells along each
  // axis until a fence or the edge of the grid. The longer run is the direction of travel.
  const int cx = static_cast<int>(std::floor(centre.x));
  const int cz = static_cast<int>(std::floor(centre.z));
  // Counting starts one cell away from the centre, so the centre cell itself is never included.
  // Without fences on a 20 by 5 grid, a centre in cell (5, 2) has 14 + 5 = 19 open cells along x
  // and 2 + 2 = 4 along z, so travel is along x.
  auto open = [&](int dx, int dz) {
    int n = 0;
    for (int x = cx + dx, z = cz + dz; x >= 0 && z >= 0 && x < width && z < height && !fences.count({x, z});
         x += dx, z += dz)
      ++n;
    return n;
  };
  const int alongX = open(1, 0) + open(-1, 0);
  const int alongZ = open(0, 1) + open(0, -1);
  if (alongX != alongZ) return alongX > alongZ;
  // Equal runs are settled by the starting heading: 90 degrees means x, 0 means z.
  return std::abs(std::sin(glm::radians(startYaw))) > std::abs(std::cos(glm::radians(startYaw)));
}

void CourseLook::Build(Stage& stage, const BoxZone* goal, float startYaw, const CourseTheme& theme) {
  theme_ = &theme;
  engine::RenderSettings& sky = engine::RenderSettings::Get();
  sky.skyTopColor = theme.skyTop;
  sky.skyHorizonColor = theme.skyHorizon;
  sky.fogColor = theme.skyHorizon;
  sky.fogStartDistance = theme.fogStart;
  sky.fogEndDistance = theme.fogEnd;
  sky.ambientSkyColor = theme.ambientSky;
  sky.ambientGroundColor = theme.ambientGround;

  engine::GameObject* sun = engine::GameObject::Create("Sun", gameObject());
  sun->transform().setEulerAngles(theme.sunEuler);
  auto* light = sun->AddComponent<engine::Light>();
  light->color = theme.sunColor;
  light->intensity = theme.sunIntensity;

  const float w = static_cast<float>(stage.width);
  const float h = static_cast<float>(stage.height);
  Parts ground{{MeshBuilder::Box({w, 0.1f, h}, theme.ground), LowPoly::Place({w * 0.5f, -0.05f, h * 0.5f})},
               {MeshBuilder::Box({w + 80.0f, 0.1f, h + 80.0f}, theme.border),
                LowPoly::Place({w * 0.5f, -0.07f, h * 0.5f})}};
  // Most of the ground is hidden under grass, fences and scenery: drawn after them, those pixels are
  // never shaded twice.
  auto groundMaterial = std::make_shared<engine::Material>();
  groundMaterial->setRenderQueue(engine::Material::kGroundQueue);
  AddStatic(gameObject(), "Ground", ground, groundMaterial);

  engine::GameObject* grassObject = engine::GameObject::Create("GrassField", gameObject());
  auto* grass = grassObject->AddComponent<GrassField>();
  grass_ = grass;
  std::set<std::pair<int, int>> fences;
  std::vector<std::pair<glm::ivec2, char>> tiles;
  for (engine::Transform* child : stage.gameObject()->transform().children()) {
    engine::GameObject* cell = child->gameObject();
    const glm::vec3 p = cell->transform().position();
    const glm::ivec2 index(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.z)));
    if (auto* tile = cell->GetComponent<MapTile>()) {
      tiles.push_back({index, tile->kind});
    } else if (cell->GetComponent<Fence>() != nullptr) {
      fences.insert({index.x, index.y});
    } else if (cell->GetComponent<BoostGrass>() != nullptr) {
      boostPads_.push_back({glm::vec3(p.x, 0.0f, p.z)});
    } else if (auto* g = cell->GetComponent<Grass>()) {
      const bool energy = cell->layer() == FieldLayers::ENERGY_GRASS_LAYER;
      grass->Add(g, energy ? kEnergyTint : glm::vec4(1.0f));
      if (energy)
        energy_.push_back({engine::Ref<engine::Component>(g), glm::vec3(p.x, 0.0f, p.z),
                           Hash(index.x, index.y, 7) * 6.28f});
    }
  }
  grass->Finish();
  AddStatic(gameObject(), "Fences", Fences(fences, theme));
  AddStatic(gameObject(), "Decorations", Decorations(tiles, theme));
  AddStatic(gameObject(), "Trees", Trees(stage.width, stage.height, theme));
  if (goal != nullptr) {
    const bool alongX =
        TravelsAlongX(fences, stage.width, stage.height, goal->transform().position(), startYaw);
    AddStatic(gameObject(), "StartGate", StartGate(*goal, alongX));
  }

  // Boost pads: an orange plate with a yellow diamond that pulses; energy grass: cyan tufts with a gem
  // spinning over each.
  Parts pads;
  const auto plate = MeshBuilder::Box({0.96f, 0.08f, 0.96f}, kPadOrange);
  for (const Pad& pad : boostPads_)
    pads.push_back({plate, LowPoly::Place(pad.center + glm::vec3(0, 0.04f, 0))});
  AddStatic(gameObject(), "BoostPads", pads);
  engine::GameObject* glowObject = engine::GameObject::Create("BoostGlow", gameObject());
  padGlow_ = glowObject->AddComponent<engine::InstancedMeshRenderer>();
  padGlow_->mesh = MeshBuilder::Box({0.5f, 0.04f, 0.5f}, glm::vec4(1.0f));
  auto unlit = std::make_shared<engine::Material>();
  unlit->lit = false;
  padGlow_->material = unlit;
  for (const Pad& pad : boostPads_)
    padGlow_->AddInstance(LowPoly::Place(pad.center + glm::vec3(0, 0.1f, 0), {0, 45, 0}), kPadYellow);
  engine::GameObject* gemObject = engine::GameObject::Create("EnergyGems", gameObject());
  gems_ = gemObject->AddComponent<engine::InstancedMeshRenderer>();
  gems_->mesh = MeshBuilder::Sphere(0.16f, 2, 4, glm::vec4(1.0f));
  gems_->material = unlit;
  for (const Energy& e : energy_) gems_->AddInstance(LowPoly::Place(e.center + glm::vec3(0, 0.8f, 0)), kGem);
}

void CourseLook::Update() {
  clock_ += engine::Time::deltaTime();
  // Runs between 0 and 1 with a period of 6.28 / 6, a little over one second.
  const float pulse = 0.5f + 0.5f * std::sin(clock_ * 6.0f);
  for (size_t i = 0; i < boostPads_.size(); ++i) {
    // At its largest the 0.5 plate grows to 0.625. Turned by 45 degrees its corners reach 0.44
    // from the centre, still within the pad's half width of 0.48.
    const float s = 1.0f + 0.25f * pulse;
    padGlow_->SetInstance(static_cast<int>(i),
                          LowPoly::Place(boostPads_[i].center + glm::vec3(0, 0.1f, 0), {0, 45, 0}, {s, 1, s}),
                          glm::mix(kPadYellow, LowPoly::kWhite, pulse * 0.5f));
  }
  for (size_t i = 0; i < energy_.size(); ++i) {
    const Energy& e = energy_[i];
    // The cast holds because Build stores only Grass components in energy_. A null reference
    // counts as cut, so the gem disappears with its grass.
    const auto* g = static_cast<const Grass*>(e.grass.get());
    const bool shown = g != nullptr && !g->alreadyCut;
    const float bob = 0.12f * std::sin(clock_ * 3.0f + e.phase);
    // A hidden gem is scaled to zero and not removed, because removing it would shift the indices
    // of the gems after it. A visible one turns 120 degrees a second, one turn in three seconds,
    // and bobs 0.12 around a height of 0.85.
    const glm::mat4 m =
        shown ? LowPoly::Place(e.center + glm::vec3(0, 0.85f + bob, 0), {0, clock_ * 120.0f, 0}, {1, 1.5f, 1})
              : glm::scale(glm::mat4(1.0f), glm::vec3(0.0f));
    gems_->SetInstance(static_cast<int>(i), m, kGem);
  }
}

}  // namespace game
