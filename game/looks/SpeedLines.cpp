#include "game/looks/SpeedLines.h"

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "game/looks/LowPoly.h"

namespace game {

namespace {

constexpr float kNear = 1.0f;  // where a streak leaves the picture
constexpr float kFar = 9.0f;   // where it enters
constexpr float kLength = 1.6f;
constexpr float kRush = 22.0f;  // units per second towards the lens at full strength

// Fixed scatter for streak `i`, so the pattern is the same every run.
float Scatter(int i, int salt) {
  std::uint32_t h =
      static_cast<std::uint32_t>(i + 1) * 2654435761u ^ static_cast<std::uint32_t>(salt) * 40503u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

}  // namespace

void SpeedLines::Awake() {
  engine::GameObject* object = engine::GameObject::Create("SpeedLines", gameObject());
  streaks_ = object->AddComponent<engine::InstancedMeshRenderer>();
  streaks_->mesh = engine::MeshBuilder::Box({0.025f, 0.025f, kLength}, glm::vec4(1.0f));
  auto material = std::make_shared<engine::Material>();
  material->lit = false;
  material->transparent = true;
  streaks_->material = material;
  for (int i = 0; i < COUNT; ++i) streaks_->AddInstance(glm::mat4(0.0f), glm::vec4(0.0f));
  Place();
}

void SpeedLines::SetStrength(float strength) {
  strength_ = std::fmax(0.0f, std::fmin(1.0f, strength));
}

void SpeedLines::Update() {
  clock_ += engine::Time::deltaTime() * (0.4f + strength_);
  Place();
}

void SpeedLines::Place() {
  if (streaks_ == nullptr) return;
  for (int i = 0; i < COUNT; ++i) {
    if (strength_ <= 0.0f) {
      streaks_->SetInstance(i, glm::mat4(0.0f), glm::vec4(0.0f));
      continue;
    }
    // Round the border of the picture: an ellipse wider than tall, a little jitter in and out.
    const float angle = 6.2832f * (static_cast<float>(i) + 0.5f * Scatter(i, 1)) / static_cast<float>(COUNT);
    const float out = 1.0f + 0.35f * Scatter(i, 2);
    const float span = kFar - kNear;
    const float z =
        kFar - std::fmod(clock_ * kRush * (0.7f + 0.6f * Scatter(i, 3)) + Scatter(i, 4) * span, span);
    // The ring widens with distance so every streak stays at the same place on the screen.
    const float spread = z * 0.5f;
    const glm::vec3 p(std::cos(angle) * spread * 1.25f * out, std::sin(angle) * spread * 0.62f * out, z);
    const float alpha = strength_ * 0.7f * std::fmin(1.0f, (z - kNear) / 1.5f);
    streaks_->SetInstance(i, LowPoly::Place(p), glm::vec4(1.0f, 1.0f, 1.0f, alpha));
  }
}

}  // namespace game
