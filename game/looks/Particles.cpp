/*
 * Simulates particles on the CPU and hands them to one instanced renderer. Play and Stop, called
 * directly or through the handle from AsEmitter, only switch a flag; Step does the work, moving
 * and removing old particles before it emits new ones and draws. Stopping therefore ends the
 * emission while live particles finish their flight.
 */
#include "game/looks/Particles.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/InstancedMeshRenderer.h"
#include "engine/render/MeshBuilder.h"

namespace game {

namespace {

// The mower keeps a shared emitter; this one follows the component and goes quiet when it is gone.
class EmitterHandle : public ParticleEmitter {
 public:
  explicit EmitterHandle(Particles* p) : particles_(p) {}
  void Play() override {
    if (Particles* p = particles_.get()) p->Play();
  }
  void Stop() override {
    if (Particles* p = particles_.get()) p->Stop();
  }
  bool IsPlaying() const override {
    const Particles* p = particles_.get();
    return p != nullptr && p->IsPlaying();
  }
  glm::vec4 GetStartColor() const override {
    const Particles* p = particles_.get();
    return p ? p->startColor : glm::vec4(1.0f);
  }
  void SetStartColor(const glm::vec4& color) override {
    if (Particles* p = particles_.get()) p->startColor = color;
  }

 private:
  engine::Ref<Particles> particles_;
};

// Shared models are kept to the very end of the program (never destroyed), because a mesh tells the
// renderer's bookkeeping when it goes, and that bookkeeping may already be gone at exit.
engine::MeshPtr ParticleMesh() {
  static const engine::MeshPtr& mesh = *new engine::MeshPtr(engine::MeshBuilder::Box(glm::vec3(1.0f)));
  return mesh;
}

std::shared_ptr<engine::Material> ParticleMaterial() {
  static const auto& material = *new std::shared_ptr<engine::Material>([] {
    auto m = std::make_shared<engine::Material>();
    m->lit = false;
    return m;
  }());
  return material;
}

}  // namespace

void Particles::Awake() {
  // Particles live in the world, not on the moving emitter: one draw object at the scene's origin.
  engine::GameObject* draw =
      engine::GameObject::Create(gameObject()->name() + "Particles", nullptr, gameObject()->scene());
  renderer_ = draw->AddComponent<engine::InstancedMeshRenderer>();
  renderer_->mesh = ParticleMesh();
  renderer_->material = ParticleMaterial();
  drawObject_ = draw;
  // Mixes in the component's address so that emitters differ in their random sequence; the shift
  // drops low bits that alignment tends to make equal.
  seed_ = seed_ * 31u + static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4);
}

void Particles::OnDestroy() {
  // The draw object has no parent, so it would stay behind if it were not destroyed here.
  if (engine::GameObject* draw = drawObject_.get()) engine::Destroy(draw);
}

std::shared_ptr<ParticleEmitter> Particles::AsEmitter() {
  return std::make_shared<EmitterHandle>(this);
}

void Particles::Update() {
  Step(engine::Time::deltaTime());
}

void Particles::Step(float dt) {
  if (dt <= 0.0f) return;
  for (Particle& p : live_) {
    p.age += dt;
    p.velocity.y -= settings.gravity * dt;
    p.position += p.velocity * dt;
    if (p.position.y < 0.02f) {
      p.position.y = 0.02f;
      // Applied in every step that ends below the floor, so a particle sliding along the ground
      // soon comes to rest.
      p.velocity *= 0.5f;
    }
  }
  std::erase_if(live_, [](const Particle& p) { return p.age >= p.life; });
  if (playing_ && settings.duration > 0.0f) {
    playTime_ += dt;
    if (playTime_ > settings.duration) playing_ = false;
  }
  if (playing_) {
    // Carries fractions over between frames: at a rate of 30 and a dt of 0.016 the debt grows by
    // 0.48, so the third frame reaches 1.44, emits one and keeps 0.44.
    emitDebt_ += settings.rate * dt;
    while (emitDebt_ >= 1.0f) {
      emitDebt_ -= 1.0f;
      Emit();
    }
  } else {
    emitDebt_ = 0.0f;
  }
  Draw();
}

void Particles::Emit() {
  // At the cap the particle is dropped, but its debt is already paid, so no burst follows once
  // there is room.
  if (static_cast<int>(live_.size()) >= settings.maxParticles) return;
  auto random = [this] {
    // Unsigned overflow wraps by definition. The upper 24 bits divided by 2^24 give a value from 0
    // up to but not including 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
  };
  const engine::Transform& t = transform();
  // localDirection must not be zero, as a zero vector can't be normalized.
  const glm::vec3 dir = glm::normalize(t.rotation() * settings.localDirection);
  const glm::vec3 across(random() - 0.5f, random() - 0.5f, random() - 0.5f);
  Particle p;
  p.position = t.position() + across * 0.2f;
  // The same offset shifts the start and bends the flight, so particles fan outwards. The factor
  // runs from 0.7 to 1.3, or 1.05 to 1.95 for a speed of 1.5.
  p.velocity = (dir + across * 2.0f * settings.spread) * settings.speed * (0.7f + 0.6f * random());
  p.color = startColor * glm::vec4(glm::vec3(0.85f + 0.3f * random()), 1.0f);
  p.age = 0.0f;
  p.life = settings.lifetime * (0.7f + 0.6f * random());
  p.spin = settings.spin ? (random() - 0.5f) * 720.0f : 0.0f;
  live_.push_back(p);
}

void Particles::Draw() {
  if (renderer_ == nullptr) return;
  // Skips idle emitters, but still uploads an empty list once after the last particle dies, to
  // clear it from the screen.
  if (live_.empty() && renderer_->instanceCount() == 0) return;
  std::vector<engine::InstancedMeshRenderer::Instance> instances;
  instances.reserve(live_.size());
  for (const Particle& p : live_) {
    const float k = std::clamp(p.age / p.life, 0.0f, 1.0f);
    const float size = settings.startSize + (settings.endSize - settings.startSize) * k;
    glm::mat4 m = glm::translate(glm::mat4(1.0f), p.position);
    m = glm::rotate(m, glm::radians(p.spin * p.age), glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f)));
    m = glm::scale(m, glm::vec3(std::max(size, 0.001f)));
    // Alpha is forced to 1, so particles go by changing size, not by fading.
    instances.push_back({m, glm::vec4(glm::vec3(p.color), 1.0f)});
  }
  renderer_->SetInstances(std::move(instances));
}

}  // namespace game
