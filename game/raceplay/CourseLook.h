#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InstancedMeshRenderer;
}

namespace game {

class GrassField;
class Point;
class Stage;

// Dresses a loaded course scene: the ground, the grass field, boost pads and energy grass that can be
// told apart at a glance, the fences, the decorative tiles, a ring of trees, the start gate and the sun.
// It reads the course's own objects, so the field the mower tests and the field the player sees are
// the same cells.
class CourseLook : public engine::Component {
 public:
  // Builds the looks of `stage` (and the start gate across `point`'s goal, facing `startYaw` degrees).
  static CourseLook* Dress(Stage& stage, Point* point, float startYaw);

  GrassField* grassField() const { return grass_.get(); }
  int boostPadCount() const { return static_cast<int>(boostPads_.size()); }
  int energyCount() const { return static_cast<int>(energy_.size()); }

 protected:
  void Update() override;

 private:
  void Build(Stage& stage, Point* point, float startYaw);

  struct Pad {
    glm::vec3 center;
  };
  struct Energy {
    engine::Ref<engine::Component> grass;
    glm::vec3 center;
    float phase;
  };
  engine::Ref<GrassField> grass_;
  std::vector<Pad> boostPads_;
  std::vector<Energy> energy_;
  engine::InstancedMeshRenderer* padGlow_ = nullptr;
  engine::InstancedMeshRenderer* gems_ = nullptr;
  float clock_ = 0.0f;
};

}  // namespace game
