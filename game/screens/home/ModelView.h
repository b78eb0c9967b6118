#pragma once

#include "engine/core/Ref.h"
#include "game/core/UIView.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class LawnMower;
class Swipe;

// The garage turntable: shows a mower model in front of the camera, turns it slowly, and lets the
// player turn it by dragging sideways (one degree per pixel), carrying on from wherever it was.
class ModelView : public UIView {
 public:
  // Idle turn, per frame: the speed follows the frame rate.
  static constexpr float IDLE_DEGREES_PER_FRAME = 0.2f;

  engine::Canvas* canvasComponent = nullptr;
  engine::GameObject* modelRoot = nullptr;
  Swipe* swipe = nullptr;
  engine::Ref<LawnMower> mower;
  // The mower body's transform; absent when the model has no mower in it.
  engine::Ref<engine::GameObject> rotationTarget;
  // Degrees: the yaw reached when the last drag began.
  float angleY = 0.0f;

  void Bind(engine::LayoutBinder& binder) override;
  // Draws with `camera` (placed in front of the turntable when given) and takes `model` under the view.
  void Init(engine::Camera* camera, engine::GameObject* model);

 protected:
  void Update() override;
};

}  // namespace game
