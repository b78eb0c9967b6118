#pragma once

#include <functional>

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
  // Labels after a language change.
  void UpdateText();
  // The stored player name.
  void UpdateName();
  // The stored coin balance with thousands separators; whoever changes the balance calls this.
  void UpdateCoin();
  // The garage's full menu.
  void SetGarageMode();
  // Only the back button, which runs `onBack` (the course list, the online room).
  void SetCourseMode(std::function<void()> onBack);
  void SetVSRoomMode(std::function<void()> onBack);

 protected:
  void Awake() override;
};

}  // namespace game
