#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Material;
}  // namespace engine

namespace game {

// Our models are glued together from the engine's flat-shaded blocks: a part is a block mesh placed by a
// matrix, and a model is either one object per part (when a part must move on its own, like the shaking
// engine) or all parts merged into one mesh (one draw for a whole fence or a hat).
class LowPoly {
 public:
  struct Part {
    engine::MeshPtr mesh;
    glm::mat4 matrix{1.0f};
  };

  static glm::mat4 Place(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                         const glm::vec3& scale = glm::vec3(1.0f));
  // Every part's vertices moved by its matrix, colours kept, as one mesh.
  static engine::MeshPtr Merge(const std::vector<Part>& parts);

  // A child object drawing `mesh` with `material` (may be null: lit and untinted).
  static engine::GameObject* AddPart(engine::GameObject* parent, const char* name, engine::MeshPtr mesh,
                                     const glm::vec3& position,
                                     const glm::vec3& eulerDegrees = glm::vec3(0.0f),
                                     std::shared_ptr<engine::Material> material = nullptr);

  // Colours of the game's palette: saturated, a little warm, so everything reads on a small screen.
  static constexpr glm::vec4 kMowerRed{0.89f, 0.20f, 0.16f, 1.0f};
  static constexpr glm::vec4 kCharcoal{0.16f, 0.16f, 0.18f, 1.0f};
  static constexpr glm::vec4 kTyre{0.12f, 0.12f, 0.13f, 1.0f};
  static constexpr glm::vec4 kSteel{0.70f, 0.72f, 0.75f, 1.0f};
  static constexpr glm::vec4 kCream{0.98f, 0.93f, 0.80f, 1.0f};
  static constexpr glm::vec4 kYellow{1.0f, 0.82f, 0.15f, 1.0f};
  static constexpr glm::vec4 kWood{0.62f, 0.42f, 0.24f, 1.0f};
  static constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace game
