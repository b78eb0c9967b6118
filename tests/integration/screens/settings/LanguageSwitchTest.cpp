#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/garage/AttachItem.h"
#include "game/screens/garage/DressingPanel.h"
#include "game/screens/garage/DressingRoomView.h"
#include "game/screens/garage/TuningView.h"
#include "game/screens/settings/LanguageSettingsView.h"
#include "game/screens/settings/MenuView.h"
#include "game/screens/settings/SettingsView.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/screens/garage/GarageWorld.h"

namespace {

using game::GamePlayerPrefs;
using mowrace::test::GarageWorld;
using platform::SystemLanguage;

std::string Text(SystemLanguage language, const char* key) {
  const SystemLanguage before = GamePlayerPrefs::GetLanguage();
  GamePlayerPrefs::SetLanauge(language);
  std::string text = game::Localize(key);
  GamePlayerPrefs::SetLanauge(before);
  return text;
}

game::UIText* Label(game::UIView* view, const char* path) {
  engine::Transform* t = view->gameObject()->transform().Find(path);
  return t != nullptr ? t->gameObject()->GetComponent<game::UIText>() : nullptr;
}

// A language confirmed on the menu's language screen redraws the screens that are open at once, labels
// from the layouts and labels filled by code alike, and then enters the home scene again.
TEST(LanguageSwitchTest, EveryOpenScreenShowsTheNewLanguageAtOnce) {
  GarageWorld world({});
  GamePlayerPrefs::SetLanauge(SystemLanguage::English);
  auto* menu = world.Open<game::MenuView>("menuView");
  auto* settings = world.Open<game::SettingsView>("settingsView");
  auto* dressing = world.Open<game::DressingRoomView>("dressingRoomView");
  auto* tuning = world.Open<game::TuningView>("tuningView");
  ASSERT_TRUE(menu && settings && dressing && tuning);
  menu->Init(nullptr);
  settings->Init(nullptr);
  dressing->Init(nullptr);
  tuning->Init(nullptr);
  world.Frame();
  const std::string duckKey = game::DataManager::Instance().MasterAttachmentCollection()->Get(5)->name;
  const auto duck = [&]() -> game::AttachItem* {
    for (game::AttachItem* item : dressing->dressingPanel->attachItemList)
      if (item->AttachmentId() == 5) return item;
    return nullptr;
  };
  const struct {
    const char* what;
    std::function<std::string()> shown;
    const char* key;
  } labels[] = {
      {"menu button (set by code)", [&] { return menu->settingsButtonText->text(); }, "settings_button"},
      {"settings ghost choice (layout)", [&] { return settings->timeAttack->topText->text(); },
       "settings_ghost_top"},
      {"upload title (set by code)", [&] { return settings->upload->title->text(); },
       "upload_data_option_title"},
      {"tuning attribute (layout)", [&] { return Label(tuning, "Panel/Speed/Label")->text(); },
       "tuning_speed"},
      {"tuning title (layout)", [&] { return Label(tuning, "Panel/Title")->text(); }, "tuning_title"},
      {"take-off entry (set by code)", [&] { return dressing->dressingPanel->wearOutItem->nameText->text(); },
       "dress_take_off_button"},
      {"attachment name (set by code)", [&] { return duck()->nameText->text(); }, duckKey.c_str()},
  };
  for (const auto& label : labels)
    EXPECT_EQ(label.shown(), Text(SystemLanguage::English, label.key)) << label.what;

  // The menu's language screen, over the others: the next language, OK, and yes to the question.
  game::UIViewManager::Instance().RemoveView(tuning);
  game::UIViewManager::Instance().RemoveView(dressing);
  game::UIViewManager::Instance().RemoveView(settings);
  world.Frame();
  world.Tap(menu->languageSettingsButton);
  auto* language = dynamic_cast<game::LanguageSettingsView*>(
      game::UIViewManager::Instance().GetView("languageSettingsView"));
  ASSERT_NE(language, nullptr);
  world.Tap(language->nextButton);
  world.FrameSeconds(1.1f);
  world.Tap(language->okButton);
  ASSERT_NE(world.Popup(), nullptr);
  // Reopened so that they are open when the language changes.
  settings = world.Open<game::SettingsView>("settingsView");
  dressing = world.Open<game::DressingRoomView>("dressingRoomView");
  tuning = world.Open<game::TuningView>("tuningView");
  settings->Init(nullptr);
  dressing->Init(nullptr);
  tuning->Init(nullptr);
  world.AnswerPopup(true);
  EXPECT_EQ(GamePlayerPrefs::GetLanguage(), SystemLanguage::Japanese);
  EXPECT_EQ(game::UIViewManager::Instance().GetView("languageSettingsView"), nullptr);
  for (const auto& label : labels) {
    ASSERT_NE(Text(SystemLanguage::Japanese, label.key), Text(SystemLanguage::English, label.key))
        << label.key;
    EXPECT_EQ(label.shown(), Text(SystemLanguage::Japanese, label.key)) << label.what;
  }
  EXPECT_EQ(dressing->dressingPanel->attachItemList.size(),
            game::DataManager::Instance().MasterAttachmentCollection()->GetList().size());

  // Then home again, every text set anew; the screens over it are gone.
  world.FrameSeconds(3.0f);
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(manager->currentScene, nullptr);
  EXPECT_EQ(manager->currentScene->sceneType, game::SceneType::Home);
  EXPECT_EQ(game::UIViewManager::Instance().GetView("menuView"), nullptr);
  EXPECT_EQ(manager->globalMenuView()->menuButtonText->text(), Text(SystemLanguage::Japanese, "menu_button"));
}

}  // namespace
