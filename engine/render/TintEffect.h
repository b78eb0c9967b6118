#pragma once

#include <glm/glm.hpp>

#include "engine/render/ScreenEffect.h"

namespace engine {

// Pulls the whole image towards a colour: a flash on a hit, or a dim behind a pause. Also the worked
// example of a ScreenEffect for the effects the game adds itself.
class TintEffect : public ScreenEffect {
 public:
  static constexpr const char* kShaderName = "Hidden/Tint";

  TintEffect();

  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};
  float amount = 0.5f;  // 0 leaves the image as it is, 1 is the plain colour

  Material* effectMaterial() override { return material_.get(); }

 protected:
  void OnRenderImage() override;

 private:
  MaterialPtr material_;
};

}  // namespace engine
