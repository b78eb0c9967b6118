#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/mower/ParticleEmitter.h"

namespace engine {
class GameObject;
class InstancedMeshRenderer;
}  // namespace engine

namespace game {

// A small CPU particle emitter: while playing it sheds particles from its object's place into the world
// (they stay behind as the mower drives on), each flying, falling and shrinking over its life. All live
// particles are one instanced draw.
class Particles : public engine::Component {
 public:
  struct Settings {
    float rate = 30.0f;  // particles per second while playing
    float lifetime = 0.6f;
    float speed = 1.5f;  // along the emitter's local direction
    glm::vec3 localDirection{0.0f, 1.0f, 0.0f};
    float spread = 0.5f;  // random speed added across, as a fraction of speed
    float gravity = 4.0f;
    float startSize = 0.15f;
    float endSize = 0.0f;
    bool spin = true;
    int maxParticles = 256;
    // A burst: Play emits for this long and stops by itself. 0 plays until Stop.
    float duration = 0.0f;
  };

  Settings settings;
  glm::vec4 startColor{1.0f};

  void Play() {
    playing_ = true;
    playTime_ = 0.0f;
  }
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  int liveCount() const { return static_cast<int>(live_.size()); }

  // Advances and emits for `dt` seconds; Update runs it with the frame time.
  void Step(float dt);

  // An emitter handle for the mower, which only knows the interface.
  std::shared_ptr<ParticleEmitter> AsEmitter();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    glm::vec4 color;
    float age;
    float life;
    float spin;
  };
  void Emit();
  void Draw();

  bool playing_ = false;
  float playTime_ = 0.0f;
  float emitDebt_ = 0.0f;
  std::uint32_t seed_ = 12345u;
  std::vector<Particle> live_;
  engine::Ref<engine::GameObject> drawObject_;
  engine::InstancedMeshRenderer* renderer_ = nullptr;
};

}  // namespace game
