#include "game/screens/settings/SettingsView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/settings/CourseMapSettings.h"

namespace game {

// The stored choice is shown by a button that cannot be pressed and a yellow label.
void ChoiceColors::Show(CustomButton* button, UIText* text, bool chosen) {
  button->interactable = !chosen;
  text->color = chosen ? ACTIVE_TEXT : OTHER_TEXT;
}

void TimeAttackSettings::Bind(engine::LayoutBinder& b) {
  noneButton = b.RequireIn<CustomButton>(gameObject(), "NoneButton", "CustomButton");
  bestButton = b.RequireIn<CustomButton>(gameObject(), "BestButton", "CustomButton");
  autoButton = b.RequireIn<CustomButton>(gameObject(), "AutoButton", "CustomButton");
  topButton = b.RequireIn<CustomButton>(gameObject(), "TopButton", "CustomButton");
  noneText = b.RequireIn<UIText>(gameObject(), "NoneButton/Label", "UIText");
  bestText = b.RequireIn<UIText>(gameObject(), "BestButton/Label", "UIText");
  autoText = b.RequireIn<UIText>(gameObject(), "AutoButton/Label", "UIText");
  topText = b.RequireIn<UIText>(gameObject(), "TopButton/Label", "UIText");
}

void TimeAttackSettings::Init() {
  const auto choose = [this](int option) {
    return [this, option] {
      GamePlayerPrefs::SetGhostOption(option);
      UpdateSettings();
    };
  };
  noneButton->onClickAction.emplace(choose(0), ButtonSE::OK, 1.0f);
  bestButton->onClickAction.emplace(choose(1), ButtonSE::OK, 1.0f);
  autoButton->onClickAction.emplace(choose(2), ButtonSE::OK, 1.0f);
  topButton->onClickAction.emplace(choose(3), ButtonSE::OK, 1.0f);
  UpdateSettings();
}

void TimeAttackSettings::UpdateSettings() {
  const int option = GamePlayerPrefs::GetGhostOption();
  ChoiceColors::Show(noneButton, noneText, option == 0);
  ChoiceColors::Show(bestButton, bestText, option == 1);
  ChoiceColors::Show(autoButton, autoText, option == 2);
  ChoiceColors::Show(topButton, topText, option == 3);
}

void UploadDataSettings::Bind(engine::LayoutBinder& b) {
  title = b.RequireIn<UIText>(gameObject(), "UploadTitle", "UIText");
  onButton = b.RequireIn<CustomButton>(gameObject(), "OnButton", "CustomButton");
  offButton = b.RequireIn<CustomButton>(gameObject(), "OffButton", "CustomButton");
  onText = b.RequireIn<UIText>(gameObject(), "OnButton/Label", "UIText");
  offText = b.RequireIn<UIText>(gameObject(), "OffButton/Label", "UIText");
}

void UploadDataSettings::Init() {
  UpdateText();
  onButton->onClickAction.emplace(
      [this] {
        GamePlayerPrefs::SetUploadOption(1);
        UpdateSettings();
      },
      ButtonSE::OK, 1.0f);
  offButton->onClickAction.emplace(
      [this] {
        GamePlayerPrefs::SetUploadOption(0);
        UpdateSettings();
      },
      ButtonSE::OK, 1.0f);
  UpdateSettings();
}

void UploadDataSettings::UpdateText() {
  title->setText(Localize("upload_data_option_title"));
  onText->setText(Localize("upload_data_option_on_button"));
  offText->setText(Localize("upload_data_option_off_button"));
}

void UploadDataSettings::UpdateSettings() {
  const int option = GamePlayerPrefs::GetUploadOption();
  ChoiceColors::Show(onButton, onText, option == 1);
  ChoiceColors::Show(offButton, offText, option == 0);
}

void SettingsView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Optional<engine::CanvasGroup>("");
  soundVolumeSlider = b.Require<engine::Slider>("Panel/Volume/Slider", "Slider");
  timeAttack = b.Require<TimeAttackSettings>("Panel/Ghost/Buttons", "TimeAttackSettings");
  upload = b.Require<UploadDataSettings>("Panel/Upload/Buttons", "UploadDataSettings");
  courseMap = b.Require<CourseMapSettings>("Panel/Upload/CourseMap", "CourseMapSettings");
  closeButton = b.Require<CustomButton>("Panel/CloseButton", "CustomButton");
}

void SettingsView::Awake() {
  SetSortOrder(UIViewSortOrder::SETTINGS_LAYER);
}

void SettingsView::Init(std::function<void()> close) {
  onClose = std::move(close);
  closeButton->onClickAction.emplace([this] { OnBack(); }, ButtonSE::Cancel, 1.0f);
  soundVolumeSlider->minValue = 0.0f;
  soundVolumeSlider->maxValue = 1.0f;
  soundVolumeSlider->SetValueWithoutNotify(
      GamePlayerPrefs::GetFloat(GamePlayerPrefs::KEY_SOUND_VOLUME, GamePlayerPrefs::DEFAULT_SOUND_VOLUME));
  soundVolumeSlider->onValueChanged.RemoveAllListeners();
  soundVolumeSlider->onValueChanged.AddListener([this](float volume) { ChangeSoundVolume(volume); });
  timeAttack->Init();
  upload->Init();
  courseMap->Init();
}

void SettingsView::UpdateText() {
  upload->UpdateText();
  courseMap->UpdateText();
}

void SettingsView::ChangeSoundVolume(float volume) {
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::KEY_SOUND_VOLUME, volume);
  if (SoundManager* sound = SoundManager::Instance()) sound->SetSoundVolumeScale(volume);
}

void SettingsView::OnBack() {
  if (onClose) onClose();
}

}  // namespace game
