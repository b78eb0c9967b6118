/*
 * Draws a course's grass from a list of cells, one per patch, each with a tuft instance and a
 * stubble instance. Finish fills both instance lists in cell order, so a cell's index is also its
 * index in both renderers, and Step relies on that when it rewrites single instances. Step polls
 * the alreadyCut flag of each patch and takes its cell from Standing through Falling to Cut, or
 * back to Standing. The order is Awake, then the Add calls, then Finish, then Step.
 */
#include "game/looks/GrassField.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "game/course/Grass.h"
#include "game/looks/LowPoly.h"

namespace game {

namespace {

constexpr glm::vec4 kTuftGreen{0.36f, 0.80f, 0.22f, 1.0f};
constexpr glm::vec4 kBladeLight{0.52f, 0.90f, 0.28f, 1.0f};
constexpr glm::vec4 kStubble{0.74f, 0.88f, 0.40f, 1.0f};

// Kept to the end of the program: see Particles.cpp.
engine::MeshPtr TuftMesh() {
  static const engine::MeshPtr& mesh = *new engine::MeshPtr([] {
    using engine::MeshBuilder;
    std::vector<LowPoly::Part> parts{
        {MeshBuilder::Box({1.0f, 0.16f, 1.0f}, kTuftGreen), LowPoly::Place({0, 0.08f, 0})}};
    // Four three-sided blades: thousands of patches are drawn every frame, so each stays a handful of
    // triangles.
    const glm::vec3 blades[4] = {
        {-0.24f, 0, -0.2f}, {0.22f, 0, -0.24f}, {-0.18f, 0, 0.25f}, {0.25f, 0, 0.2f}};
    for (int i = 0; i < 4; ++i) {
      // Heights run 0.24, 0.29, 0.34 and 0.24 again, and the yaw goes up by 45 degrees a blade, so
      // the four don't look alike.
      const float h = 0.24f + 0.05f * static_cast<float>(i % 3);
      parts.push_back({MeshBuilder::Cone(0.15f, h, 3, i % 2 ? kBladeLight : kTuftGreen),
                       LowPoly::Place(blades[i] + glm::vec3(0, 0.16f + h * 0.5f, 0),
                                      {0, 45.0f * static_cast<float>(i), 0})});
    }
    return LowPoly::Merge(parts);
  }());
  return mesh;
}

engine::MeshPtr StubbleMesh() {
  static const engine::MeshPtr& mesh =
      *new engine::MeshPtr(engine::MeshBuilder::Box({1.0f, 0.05f, 1.0f}, glm::vec4(1.0f)));
  return mesh;
}

// A zero scale collapses the mesh to a point: nothing shows, but the instance keeps its slot and
// the indices stay aligned.
const glm::mat4 kHidden = glm::scale(glm::mat4(1.0f), glm::vec3(0.0f));

}  // namespace

void GrassField::Awake() {
  tufts_ = gameObject()->AddComponent<engine::InstancedMeshRenderer>();
  tufts_->mesh = TuftMesh();
  engine::GameObject* stubbleObject = engine::GameObject::Create("Stubble", gameObject());
  stubble_ = stubbleObject->AddComponent<engine::InstancedMeshRenderer>();
  stubble_->mesh = StubbleMesh();
}

void GrassField::Add(Grass* grass, const glm::vec4& tint) {
  const glm::vec3 p = grass->transform().position();
  const int x = static_cast<int>(p.x);
  const int z = static_cast<int>(p.z);
  // Mown lawns show stripes: alternate columns a shade apart, and rows of tufts likewise.
  const float stripe = ((x / 2) % 2 == 0) ? 1.0f : 0.9f;
  // A checkerboard: x 3, z 4 adds up to an odd 7 and gets 0.93, while its neighbour at x 4, z 4
  // gets the full tint.
  const float shade = ((x + z) % 2 == 0) ? 1.0f : 0.93f;
  Cell cell;
  cell.grass = grass;
  cell.center = {p.x, 0.0f, p.z};
  // A quarter turn picked from the position, so it is the same every run: x 1, z 0 gives 7 % 4 =
  // 3, or 270 degrees. Quarter turns keep the square base lined up with its neighbours.
  cell.yaw = 90.0f * static_cast<float>((x * 7 + z * 13) % 4);
  cell.tint = glm::vec4(glm::vec3(tint) * shade, 1.0f);
  cell.stubble = glm::vec4(glm::vec3(kStubble) * stripe, 1.0f);
  // A patch that is already cut starts as stubble, without playing the fall.
  cell.state = grass->alreadyCut ? State::Cut : State::Standing;
  cell.t = 0.0f;
  cells_.push_back(cell);
}

void GrassField::Finish() {
  std::vector<engine::InstancedMeshRenderer::Instance> tufts;
  std::vector<engine::InstancedMeshRenderer::Instance> stubble;
  tufts.reserve(cells_.size());
  stubble.reserve(cells_.size());
  standing_ = 0;
  for (const Cell& c : cells_) {
    const bool cut = c.state == State::Cut;
    // Both lists get an entry for every cell, with the unwanted one hidden; leaving it out would
    // shift the indices of all later cells.
    tufts.push_back({cut ? kHidden : TuftMatrix(c), c.tint});
    stubble.push_back(
        {cut ? glm::translate(glm::mat4(1.0f), c.center + glm::vec3(0, 0.025f, 0)) : kHidden, c.stubble});
    if (!cut) ++standing_;
  }
  tufts_->SetInstances(std::move(tufts));
  stubble_->SetInstances(std::move(stubble));
}

glm::mat4 GrassField::TuftMatrix(const Cell& c) const {
  // Each call multiplies on the right, so a vertex is scaled first, then tipped, turned and moved.
  // The tipping is about the patch's own x axis, so its yaw decides which way it falls. Halfway,
  // at t = 0.15, the tilt is 37.5 degrees, the height 0.6 and the width 0.9.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), c.center);
  m = glm::rotate(m, glm::radians(c.yaw), glm::vec3(0, 1, 0));
  if (c.state == State::Falling) {
    // Tips over away from the mower's blades and flattens as it goes down.
    const float k = std::clamp(c.t / FALL_TIME, 0.0f, 1.0f);
    m = glm::rotate(m, glm::radians(75.0f * k), glm::vec3(1, 0, 0));
    m = glm::scale(m, glm::vec3(1.0f - 0.2f * k, 1.0f - 0.8f * k, 1.0f - 0.2f * k));
  }
  return m;
}

void GrassField::Update() {
  Step(engine::Time::deltaTime());
}

void GrassField::Step(float dt) {
  for (size_t i = 0; i < cells_.size(); ++i) {
    Cell& c = cells_[i];
    const Grass* grass = c.grass.get();
    // A patch that no longer exists keeps its last look, though a fall already begun still runs to
    // its end below.
    if (grass == nullptr) continue;
    if (grass->alreadyCut && c.state == State::Standing) {
      c.state = State::Falling;
      c.t = 0.0f;
      falling_.push_back(static_cast<int>(i));
      // Counted out as soon as the fall begins, not when the stubble appears.
      --standing_;
    } else if (!grass->alreadyCut && c.state != State::Standing) {
      // A retry makes the course new again.
      c.state = State::Standing;
      ++standing_;
      tufts_->SetInstance(static_cast<int>(i), TuftMatrix(c), c.tint);
      stubble_->SetInstance(static_cast<int>(i), kHidden, c.stubble);
    }
  }
  for (auto it = falling_.begin(); it != falling_.end();) {
    Cell& c = cells_[static_cast<size_t>(*it)];
    // Regrown in mid-fall: the loop above has already restored both instances, so only the list
    // entry goes. Dropping it in the same step keeps a later cut from listing the cell twice.
    if (c.state != State::Falling) {
      it = falling_.erase(it);
      continue;
    }
    c.t += dt;
    if (c.t >= FALL_TIME) {
      c.state = State::Cut;
      tufts_->SetInstance(*it, kHidden, c.tint);
      stubble_->SetInstance(*it, glm::translate(glm::mat4(1.0f), c.center + glm::vec3(0, 0.025f, 0)),
                            c.stubble);
      it = falling_.erase(it);
      continue;
    }
    tufts_->SetInstance(*it, TuftMatrix(c), glm::mix(c.tint, kStubble, c.t / FALL_TIME));
    ++it;
  }
}

}  // namespace game
