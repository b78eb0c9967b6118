#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
}

namespace game {

class CustomButton;
class UIText;

// "menuView": the way to the settings, the language, the race messages and the licence notice.
class MenuView : public UIView, public IClosableScreen {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  CustomButton* settingsButton = nullptr;
  CustomButton* languageSettingsButton = nullptr;
  CustomButton* messageSettingsButton = nullptr;
  CustomButton* licenseButton = nullptr;
  CustomButton* closeButton = nullptr;
  UIText* settingsButtonText = nullptr;
  UIText* languageSettingsButtonText = nullptr;
  UIText* messageSettingsButtonText = nullptr;
  UIText* licenseButtonText = nullptr;
  UIText* closeButtonText = nullptr;
  std::function<void()> onClose;
  engine::Ref<UIView> settingsView;
  engine::Ref<UIView> languageSettingsView;
  engine::Ref<UIView> messageSettingView;
  engine::Ref<UIView> licensePopupView;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose) override;
  void UpdateText();

  // After the player confirmed another language: every open screen shows it at once, and the home scene
  // is entered again when there is one to enter.
  static void ApplyLanguageChange();

 protected:
  void Awake() override;

 private:
  void OnOpenSettings();
  void OnOpenMessageSettings();
  void OnOpenLanguageSettings();
  void OnOpenLicense();
  void OnBack();
};

}  // namespace game
