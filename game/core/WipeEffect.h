#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Camera;
class GameObject;
class Material;
}  // namespace engine

namespace game {

// The iris of the end-of-race wipe: a full-screen quad drawn through the "Mowrace/IrisWipe" overlay
// shader, which covers everything outside a circle around the target's place on the screen.
class WipeEffect : public engine::Graphic {
 public:
  static constexpr const char* kShaderName = "Mowrace/IrisWipe";

  engine::Camera* wipeCamera = nullptr;
  std::shared_ptr<engine::Material> wipeMaterial;
  float radius = 2.0f;  // fraction of the screen height
  engine::Ref<engine::GameObject> target;

  WipeEffect();
  void Init(engine::Camera* cam, engine::GameObject* target, float raidus);
  void UpdateMaterial();

  void Populate(engine::UIDrawList& list, const engine::UIDrawContext& context) override;

  // The overlay shader's source; registered once with the renderer.
  static const char* ShaderSource();
  static void RegisterShader();
};

}  // namespace game
