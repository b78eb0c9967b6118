#pragma once

#include <functional>

#include "game/core/UIView.h"

namespace engine {
class Camera;
class Canvas;
class CanvasGroup;
class GameObject;
}  // namespace engine

namespace game {

class WipeEffect;

// The iris that closes on the player's mower at the end of a race; serves one wipe.
class WipeView : public UIView {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  WipeEffect* wipeEffect = nullptr;
  std::function<void()> onFinish;
  bool isFinish = false;
  bool ready = false;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(engine::Camera* cam, engine::GameObject* target, std::function<void()> onFinish);
  void StartWipeAnimation();
  void SetOnFinish(std::function<void()> callback) { onFinish = std::move(callback); }

 protected:
  void Awake() override;
  void Update() override;
};

}  // namespace game
