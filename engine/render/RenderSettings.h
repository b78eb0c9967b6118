#pragma once

#include <glm/glm.hpp>

namespace engine {

// Scene-wide look: the ambient light (a sky/ground hemisphere, so faces turned away from the sun still
// read as green grass rather than black), the fog that softens the far edge of a course, and the colours
// of the gradient sky drawn by cameras that clear to the sky.
struct RenderSettings {
  glm::vec3 ambientSkyColor{0.55f, 0.60f, 0.70f};
  glm::vec3 ambientGroundColor{0.35f, 0.33f, 0.28f};
  float ambientIntensity = 1.0f;

  bool fog = true;
  glm::vec3 fogColor{0.78f, 0.88f, 0.97f};
  float fogStartDistance = 40.0f;
  float fogEndDistance = 160.0f;

  glm::vec3 skyTopColor{0.32f, 0.58f, 0.93f};
  glm::vec3 skyHorizonColor{0.78f, 0.88f, 0.97f};
  glm::vec3 skyGroundColor{0.55f, 0.62f, 0.50f};

  // The settings every camera of the running game uses.
  static RenderSettings& Get();
};

}  // namespace engine
