#pragma once

#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

class CustomButton;

// The title: the painted artwork with the game's name over the background. Its canvas group fades the
// whole view; the first start leaves it at 40 % behind the first-start screens.
class TitleView : public UIView {
 public:
  CustomButton* tapToStartButton = nullptr;
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Image* artwork = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  // The tap-to-start button goes home (OK sound, 1 s lock) but starts disabled: the scene moves on by
  // itself, and EnableTapToStart is there for whoever wants the title to wait for a tap.
  void Init();
  void EnableTapToStart();
  void GoHome();

 protected:
  void Awake() override;
};

}  // namespace game
