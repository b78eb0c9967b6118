#pragma once

#include <glm/glm.hpp>
#include <set>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class InstancedMeshRenderer;
}

namespace game {

class BoxZone;
struct CourseTheme;
class GrassField;
class Stage;

// Dresses a loaded course scene: the ground, the grass field, boost pads and energy grass that can be
// told apart at a glance, the fences, the decorative tiles, a ring of trees, the start gate and the sun.
// It reads the course's own objects, so the field the mower tests and the field the player sees are
// the same cells.
class CourseLook : public engine::Component {
 public:
  // Builds the looks of `stage` and the start gate across the course at `goal`, in the theme the course's
  // grade wears (Data/ThemeTable).
  static CourseLook* Dress(Stage& stage, const BoxZone* goal, float startYaw, int grade);
  // Whether the course runs along x (else along z) through a zone centred at `centre`: the axis with the
  // longer open run between fences. `startYaw` decides only when both runs are equal.
  static bool TravelsAlongX(const std::set<std::pair<int, int>>& fences, int width, int height,
                            glm::vec3 centre, float startYaw);

  GrassField* grassField() const { return grass_.get(); }
  int boostPadCount() const { return static_cast<int>(boostPads_.size()); }
  int energyCount() const { return static_cast<int>(energy_.size()); }
  const CourseTheme* theme() const { return theme_; }

 protected:
  void Update() override;

 private:
  void Build(Stage& stage, const BoxZone* goal, float startYaw, const CourseTheme& theme);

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
  const CourseTheme* theme_ = nullptr;
};

}  // namespace game
