#pragma once

#include <functional>
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/ui/LayoutBinder.h"
#include "game/core/UIView.h"

namespace engine {
class CanvasGroup;
class Slider;
}  // namespace engine

namespace game {

class CourseMapSettings;
class CustomButton;
class UIText;

// The colours of a set of choice buttons: the stored choice yellow and not pressable, the others white.
struct ChoiceColors {
  static constexpr glm::vec4 ACTIVE_TEXT{1.0f, 0.92f, 0.016f, 1.0f};
  static constexpr glm::vec4 OTHER_TEXT{1.0f, 1.0f, 1.0f, 1.0f};

  // Shows `button` as the stored choice (not pressable, yellow) or as one of the others.
  static void Show(CustomButton* button, UIText* text, bool chosen);
};

// The ghost raced in a time attack: none, own best, automatic (the default) or the top record.
class TimeAttackSettings : public engine::Component, public engine::ILayoutBindable {
 public:
  CustomButton* noneButton = nullptr;
  CustomButton* bestButton = nullptr;
  CustomButton* autoButton = nullptr;
  CustomButton* topButton = nullptr;
  UIText* noneText = nullptr;
  UIText* bestText = nullptr;
  UIText* autoText = nullptr;
  UIText* topText = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();
  void UpdateSettings();
};

// Whether finished runs go to the rankings.
class UploadDataSettings : public engine::Component, public engine::ILayoutBindable {
 public:
  UIText* title = nullptr;
  CustomButton* onButton = nullptr;
  CustomButton* offButton = nullptr;
  UIText* onText = nullptr;
  UIText* offText = nullptr;

  void Bind(engine::LayoutBinder& binder) override;
  void Init();
  void UpdateText();
  void UpdateSettings();
};

// "settingsView": the sound volume, the ghost choice, the upload choice and the race's course map, each
// stored as it changes. The two on/off choices share the last row.
class SettingsView : public UIView {
 public:
  engine::CanvasGroup* canvasGroup = nullptr;
  engine::Slider* soundVolumeSlider = nullptr;
  TimeAttackSettings* timeAttack = nullptr;
  UploadDataSettings* upload = nullptr;
  CourseMapSettings* courseMap = nullptr;
  CustomButton* closeButton = nullptr;
  std::function<void()> onClose;

  void Bind(engine::LayoutBinder& binder) override;
  void Init(std::function<void()> onClose);
  void UpdateText();

 protected:
  void Awake() override;

 private:
  void ChangeSoundVolume(float volume);
  void OnBack();
};

}  // namespace game
