#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/settings/LanguageSettingsView.h"
#include "game/screens/settings/LicenseView.h"
#include "game/screens/settings/MenuView.h"
#include "game/screens/settings/MessageSettingView.h"
#include "game/screens/settings/SettingsView.h"
#include "tests/integration/screens/garage/GarageWorld.h"
#include "tests/support/TestPaths.h"

namespace {

using game::GamePlayerPrefs;
using game::SettingsView;
using mowrace::test::GarageWorld;

struct Choice {
  game::CustomButton* button;
  game::UIText* text;
};

// The stored choice: not pressable, yellow; every other choice pressable and white.
void ExpectOnlyChosen(const std::vector<Choice>& choices, std::size_t chosen) {
  for (std::size_t i = 0; i < choices.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(choices[i].button->interactable, i != chosen);
    EXPECT_EQ(choices[i].text->color,
              i == chosen ? game::ChoiceColors::ACTIVE_TEXT : game::ChoiceColors::OTHER_TEXT);
  }
}

TEST(SettingsScreensTest, GhostAndUploadChoicesAreStoredAndShownAsTheActiveOne) {
  GarageWorld world({});
  ASSERT_FALSE(GamePlayerPrefs::IsExistUploadOption());
  auto* view = world.Open<SettingsView>("settingsView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  game::TimeAttackSettings& ghost = *view->timeAttack;
  const std::vector<Choice> ghosts = {{ghost.noneButton, ghost.noneText},
                                      {ghost.bestButton, ghost.bestText},
                                      {ghost.autoButton, ghost.autoText},
                                      {ghost.topButton, ghost.topText}};
  const std::vector<Choice> uploads = {{view->upload->offButton, view->upload->offText},
                                       {view->upload->onButton, view->upload->onText}};
  ExpectOnlyChosen(ghosts, 2);
  ExpectOnlyChosen(uploads, 1);  // nothing stored: on
  EXPECT_EQ(view->upload->title->text(), game::Localize("upload_data_option_title"));

  const struct {
    Choice pick;
    int stored;
  } ghostTaps[] = {{ghosts[3], 3}, {ghosts[0], 0}, {ghosts[1], 1}};
  for (const auto& tap : ghostTaps) {
    world.Tap(tap.pick.button);
    EXPECT_EQ(GamePlayerPrefs::GetGhostOption(), tap.stored);
    ExpectOnlyChosen(ghosts, static_cast<std::size_t>(tap.stored));
  }
  world.Tap(view->upload->offButton);
  EXPECT_EQ(GamePlayerPrefs::GetUploadOption(), 0);
  ExpectOnlyChosen(uploads, 0);
}

TEST(SettingsScreensTest, TheVolumeSliderStoresTheVolumeAndSetsItAtOnce) {
  GarageWorld world({});
  auto* view = world.Open<SettingsView>("settingsView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  EXPECT_FLOAT_EQ(view->soundVolumeSlider->value(), 0.5f) << "the default volume";
  world.TapAt(view->soundVolumeSlider->gameObject(), 0.2f, 0.5f);
  EXPECT_NEAR(GamePlayerPrefs::GetFloat(GamePlayerPrefs::KEY_SOUND_VOLUME, -1), 0.2f, 0.01f);
  game::SoundManager* sound = game::SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  EXPECT_NEAR(sound->sePlayer.volumeScale, 0.2f, 0.01f);
  EXPECT_NEAR(sound->bgmPlayer.volumeScale, 0.2f, 0.01f);

  // With the keys: ←/→ on the focused slider step the volume, stored and heard at once, and the focus
  // stays on it until ↑/↓ move on.
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  keys->SetFocus(view->soundVolumeSlider);
  const struct {
    engine::KeyCode key;
    float volume;
  } steps[] = {{engine::KeyCode::RightArrow, 0.3f}, {engine::KeyCode::RightArrow, 0.4f},
               {engine::KeyCode::LeftArrow, 0.3f},  {engine::KeyCode::LeftArrow, 0.2f},
               {engine::KeyCode::LeftArrow, 0.1f},  {engine::KeyCode::LeftArrow, 0.0f},
               {engine::KeyCode::LeftArrow, 0.0f}};
  for (const auto& step : steps) {
    world.Key(step.key);
    EXPECT_NEAR(GamePlayerPrefs::GetFloat(GamePlayerPrefs::KEY_SOUND_VOLUME, -1), step.volume, 0.01f);
    EXPECT_NEAR(sound->bgmPlayer.volumeScale, step.volume, 0.01f);
    EXPECT_EQ(keys->focused(), view->soundVolumeSlider);
  }
  world.Key(engine::KeyCode::DownArrow);
  EXPECT_NE(keys->focused(), view->soundVolumeSlider);
}

// The menu opens each of its screens, and forgets each one when it closes.
TEST(SettingsScreensTest, TheMenuOpensAndClosesItsScreens) {
  GarageWorld world({});
  auto* menu = world.Open<game::MenuView>("menuView");
  ASSERT_NE(menu, nullptr);
  int closed = 0;
  menu->Init([&] { ++closed; });
  world.Frame();
  EXPECT_EQ(menu->settingsButtonText->text(), game::Localize("settings_button"));
  EXPECT_EQ(menu->licenseButtonText->text(), game::Localize("license_button"));
  auto& views = game::UIViewManager::Instance();
  const struct {
    game::CustomButton* button;
    const char* view;
    std::function<game::CustomButton*(game::UIView*)> close;
  } screens[] = {
      {menu->settingsButton, "settingsView",
       [](game::UIView* v) { return dynamic_cast<SettingsView*>(v)->closeButton; }},
      {menu->messageSettingsButton, "messageSettingView",
       [](game::UIView* v) { return dynamic_cast<game::MessageSettingView*>(v)->closeButton; }},
      {menu->licenseButton, "licenseView",
       [](game::UIView* v) { return dynamic_cast<game::LicenseView*>(v)->okButton; }},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.view);
    world.Tap(s.button);
    game::UIView* opened = views.GetView(s.view);
    ASSERT_NE(opened, nullptr);
    world.Tap(s.close(opened));
    world.Frame();
    EXPECT_EQ(views.GetView(s.view), nullptr);
  }
  world.Tap(menu->languageSettingsButton);
  auto* language = dynamic_cast<game::LanguageSettingsView*>(views.GetView("languageSettingsView"));
  ASSERT_NE(language, nullptr);
  world.Tap(language->cancelButton);
  world.Frame();
  EXPECT_EQ(views.GetView("languageSettingsView"), nullptr);
  EXPECT_NE(views.GetView("menuView"), nullptr);
  world.Tap(menu->closeButton);
  EXPECT_EQ(closed, 1);
}

// The notice lists every library of the one list, each with its licence text, escaped.
TEST(SettingsScreensTest, TheLicenceNoticeListsEveryLibraryOfTheList) {
  GarageWorld world({});
  std::ifstream list(mowrace::test::AssetDir().parent_path() / "dist" / "third-party.list");
  ASSERT_TRUE(list.good());
  std::vector<std::string> names;
  for (std::string line; std::getline(list, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::string name = line.substr(0, line.find('|'));
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }
  ASSERT_GE(names.size(), 10u);
  const std::vector<game::LicenseView::Library> libraries = game::LicenseView::LoadLibraries();
  ASSERT_EQ(libraries.size(), names.size())
      << "Licenses.json is made from the list: run scripts/gen-licenses.py";
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(libraries[i].name, names[i]);
    EXPECT_GT(libraries[i].text.size(), 60u) << names[i];
  }
  auto* view = world.Open<game::LicenseView>("licenseView");
  ASSERT_NE(view, nullptr);
  view->Init(nullptr);
  world.Frame();
  ASSERT_EQ(view->entries.size(), libraries.size());
  EXPECT_NE(view->entries[0]->text().find("SDL2"), std::string::npos);
  const std::string marked = game::LicenseView::EntryText({"<b>x</b>", "MIT", "A <i>b</i>", "<size=90>"});
  EXPECT_EQ(marked.find("<i>"), std::string::npos) << "outside text is escaped";
  EXPECT_EQ(marked.find("<size=90>"), std::string::npos);
}

// The notice with the keys alone: the arrows walk from notice to notice and the list follows, Page Down
// moves a screenful at a time to the end (through notices longer than the list), and Esc closes the notice.
TEST(SettingsScreensTest, TheLicenceNoticeWalksWithTheKeys) {
  GarageWorld world({});
  auto* view = world.Open<game::LicenseView>("licenseView");
  ASSERT_NE(view, nullptr);
  bool closed = false;
  view->Init([&] { closed = true; });
  world.Frame(30);
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  auto* list =
      view->content->gameObject()->transform().parent()->gameObject()->GetComponent<engine::ScrollRect>();
  ASSERT_NE(list, nullptr);
  const engine::RectTransform* viewport =
      list->viewport != nullptr ? list->viewport : list->gameObject()->GetComponent<engine::RectTransform>();
  keys->SetFocus(view->entries.front()->gameObject()->GetComponent<engine::Selectable>());
  for (std::size_t i = 1; i < 5; ++i) {
    world.Key(engine::KeyCode::DownArrow);
    world.Frame();
    ASSERT_EQ(keys->focused()->gameObject(), view->entries[i]->gameObject()) << "notice " << i;
    const engine::PixelRect& v = viewport->screenRect();
    const engine::PixelRect& r =
        view->entries[i]->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    EXPECT_GE(r.y, v.y - 0.5f) << "notice " << i << " starts inside the list";
    EXPECT_LT(r.y, v.y + v.h) << "notice " << i;
  }
  int pages = 0;
  for (; pages < 200 && list->normalizedPosition().y < 1.0f; ++pages) {
    world.Key(engine::KeyCode::PageDown);
    EXPECT_NE(keys->focused()->gameObject()->GetComponent<game::UIText>(), nullptr)
        << "the keys stay on a notice";
  }
  EXPECT_FLOAT_EQ(list->normalizedPosition().y, 1.0f) << "Page Down reaches the end";
  EXPECT_GT(pages, 2);
  world.FrameSeconds(1.1f);
  world.Key(engine::KeyCode::Escape);
  world.Frame();
  EXPECT_TRUE(closed) << "Esc closes the notice";
}

}  // namespace
