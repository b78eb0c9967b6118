#include "game/screens/settings/CourseMapSettings.h"

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/settings/SettingsView.h"

namespace game {

void CourseMapSettings::Bind(engine::LayoutBinder& b) {
  title = b.RequireIn<UIText>(gameObject(), "Title", "UIText");
  onButton = b.RequireIn<CustomButton>(gameObject(), "OnButton", "CustomButton");
  offButton = b.RequireIn<CustomButton>(gameObject(), "OffButton", "CustomButton");
  onText = b.RequireIn<UIText>(gameObject(), "OnButton/Label", "UIText");
  offText = b.RequireIn<UIText>(gameObject(), "OffButton/Label", "UIText");
}

void CourseMapSettings::Init() {
  UpdateText();
  const auto choose = [this](bool shown) {
    return [this, shown] {
      GamePlayerPrefs::SetCourseMap(shown);
      UpdateSettings();
    };
  };
  onButton->onClickAction.emplace(choose(true), ButtonSE::OK, 1.0f);
  offButton->onClickAction.emplace(choose(false), ButtonSE::OK, 1.0f);
  UpdateSettings();
}

void CourseMapSettings::UpdateText() {
  title->setText(Localize("settings_course_map_title"));
  onText->setText(Localize("settings_course_map_on"));
  offText->setText(Localize("settings_course_map_off"));
}

void CourseMapSettings::UpdateSettings() {
  const bool shown = GamePlayerPrefs::GetCourseMap();
  ChoiceColors::Show(onButton, onText, shown);
  ChoiceColors::Show(offButton, offText, !shown);
}

}  // namespace game
