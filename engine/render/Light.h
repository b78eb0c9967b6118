#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderRegistry.h"

namespace engine {

// The sun: a directional light shining along its transform's forward. Only the brightest enabled light
// lights the scene; the rest of the lighting is the ambient of RenderSettings.
class Light : public Component {
 public:
  enum class Type { Directional };

  Type type = Type::Directional;
  glm::vec3 color{1.0f, 0.96f, 0.88f};
  float intensity = 1.0f;

  // The direction the light travels, in world space.
  glm::vec3 direction() const;

  static const std::vector<Light*>& allLights();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class LiveList<Light>;
  std::size_t liveSlot_ = static_cast<std::size_t>(-1);
};

}  // namespace engine
