#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InstancedMeshRenderer;
}

namespace game {

class Grass;

// Draws every grass patch of a course as two instanced meshes, standing tufts and mown stubble. A
// patch that is cut falls over and flattens in a moment instead of vanishing, so the player sees the
// mower's swath being laid down behind it.
class GrassField : public engine::Component {
 public:
  static constexpr float FALL_TIME = 0.3f;

  // `tint` colours the tufts (energy grass is cyan); every patch starts standing.
  void Add(Grass* grass, const glm::vec4& tint);
  // Builds the instance lists; call once after the patches are added.
  void Finish();

  int standingCount() const { return standing_; }
  int patchCount() const { return static_cast<int>(cells_.size()); }

  // Looks for newly cut (or regrown) patches and advances the falling ones.
  void Step(float dt);

 protected:
  void Awake() override;
  void Update() override;

 private:
  enum class State { Standing, Falling, Cut };
  struct Cell {
    engine::Ref<Grass> grass;
    glm::vec3 center;
    float yaw;
    glm::vec4 tint;
    glm::vec4 stubble;
    State state;
    float t;
  };
  glm::mat4 TuftMatrix(const Cell& cell) const;

  std::vector<Cell> cells_;
  std::vector<int> falling_;
  int standing_ = 0;
  engine::InstancedMeshRenderer* tufts_ = nullptr;
  engine::InstancedMeshRenderer* stubble_ = nullptr;
};

}  // namespace game
