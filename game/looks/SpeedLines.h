#pragma once

#include "engine/core/Component.h"

namespace engine {
class InstancedMeshRenderer;
}

namespace game {

// White streaks rushing past the edges of the view during a boost. Added to the camera's object: the
// streaks sit in the camera's own space (+z ahead) around the border of the picture and fly towards the
// lens, so the middle of the screen, where the mower is, stays clear.
class SpeedLines : public engine::Component {
 public:
  static constexpr int COUNT = 28;

  // 0 hides the streaks; 1 is a full boost.
  void SetStrength(float strength);
  float strength() const { return strength_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Place();

  engine::InstancedMeshRenderer* streaks_ = nullptr;
  float strength_ = 0.0f;
  float clock_ = 0.0f;
};

}  // namespace game
