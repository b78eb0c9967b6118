#pragma once

#include "game/core/UIView.h"

namespace game {

class CustomButton;
class UIText;

// The shared top bar (back, coins, settings). This is its shell: the home screen fills in what the
// buttons do and what the labels say.
class GlobalMenuView : public UIView {
 public:
  CustomButton* backButton = nullptr;
  CustomButton* settingsButton = nullptr;
  UIText* coinText = nullptr;
  UIText* titleText = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();

 protected:
  void Awake() override;
};

}  // namespace game
