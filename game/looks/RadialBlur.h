#pragma once

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "game/looks/CustomImageEffect.h"

namespace engine {
class GameObject;
}

namespace game {

// The boost blur on the race camera: the image is smeared away from a point just ahead of the mower.
// Off (and free) whenever its tension is 0.
class RadialBlur : public CustomImageEffect {
 public:
  static constexpr const char* kShaderName = "Hidden/RadialBlur";

  glm::vec2 center{0.0f};
  float radius = 0.35f;
  float tension = 0.0f;
  engine::Ref<engine::GameObject> target;
  float offset = 0.0f;
  bool ready = false;

  // Registers the blur shader with the renderer; safe to call again.
  static void RegisterShader();

  void Set(engine::GameObject* target, float offset);
  void SetTension(float tension);

 protected:
  std::string ShaderName() const override { return kShaderName; }
  void UpdateMaterial() override;
  void Awake() override;
};

}  // namespace game
