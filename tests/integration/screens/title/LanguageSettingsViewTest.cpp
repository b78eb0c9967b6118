#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/FocusNavigator.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/TutorialProgress.h"
#include "game/screens/settings/LanguageSettingsView.h"
#include "tests/integration/screens/title/TitleHarness.h"

namespace mowrace::test {
namespace {

using game::GamePlayerPrefs;
using game::UIViewName;

struct LanguageScreen {
  TitleHarness h;
  game::LanguageSettingsView* view = nullptr;
  int ok = 0;
  int cancel = 0;

  explicit LanguageScreen(const std::string& lang) {
    h.UseServer(TitleHarness::Server::Closed);
    GamePlayerPrefs::SetUserId(4);
    GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                            static_cast<int>(game::TutorialProgress::Prologue));
    h.Start();
    EXPECT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }));
    h.Seconds(1.1f);
    view = dynamic_cast<game::LanguageSettingsView*>(
        game::UIViewManager::Instance().AddView(UIViewName::languageSettingsView, true));
    view->Init(
        lang, [this] { ++ok; }, [this] { ++cancel; });
  }
  void Press(game::CustomButton* button) {
    h.Tap(button->gameObject());
    h.Seconds(0.35f);
  }
};

TEST(LanguageSettingsView, OpensOnTheGivenLanguageOrEnglish) {
  const struct {
    std::string lang;
    int index;
    std::string shown;
  } cases[] = {
      {"Japanese", 0, "日本語"}, {"English", 1, "English"}, {"22", 0, "日本語"},
      {"10", 1, "English"},      {"French", 1, "English"},  {"", 1, "English"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lang);
    LanguageScreen s(c.lang);
    ASSERT_NE(s.view, nullptr);
    EXPECT_EQ(s.view->currentIndex, c.index);
    EXPECT_EQ(s.view->languageText->text(), c.shown);
    EXPECT_EQ(s.view->languageTitleText->text(), game::Localize("language_settings_title"));
    EXPECT_TRUE(s.view->cancelButton->gameObject()->activeSelf());
  }
}

TEST(LanguageSettingsView, NextAndPreviousToggleFromEitherEnd) {
  LanguageScreen s("English");
  const char* expected[] = {"日本語", "English", "日本語", "English"};
  for (const char* name : expected) {
    s.Press(s.view->nextButton);
    EXPECT_EQ(s.view->languageText->text(), name);
  }
  for (const char* name : expected) {
    s.Press(s.view->prevButton);
    EXPECT_EQ(s.view->languageText->text(), name);
  }
  EXPECT_EQ(s.view->GetLanguage(-1), "English");
  EXPECT_EQ(s.view->GetLanguage(2), "日本語");
}

TEST(LanguageSettingsView, OkAsksFirstAndOnlyYesStoresTheLanguage) {
  LanguageScreen s("English");
  s.Press(s.view->nextButton);
  s.Press(s.view->okButton);
  auto* popup = s.h.View<game::PopupView>(UIViewName::popupView);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title->text(), game::Localize("language_confirm_title"));
  EXPECT_EQ(popup->text->text(), "Switch the game's language to 日本語?");
  // Cancel in the question goes back to the choice with nothing stored.
  s.h.Tap(popup->noButton->gameObject());
  EXPECT_FALSE(GamePlayerPrefs::HasKey(GamePlayerPrefs::KEY_LANGUAGE));
  EXPECT_EQ(s.ok, 0);
  EXPECT_EQ(s.h.View(UIViewName::popupView), nullptr);
  s.h.Seconds(1.05f);
  s.Press(s.view->okButton);
  popup = s.h.View<game::PopupView>(UIViewName::popupView);
  ASSERT_NE(popup, nullptr);
  s.h.Tap(popup->yesButton->gameObject());
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::KEY_LANGUAGE, 0), 22);
  EXPECT_EQ(s.ok, 1);
  EXPECT_EQ(s.cancel, 0);
  EXPECT_EQ(game::Localize("ok_button"), "OK");
  EXPECT_EQ(game::Localize("close_button"), "閉じる") << "texts now come in Japanese";
}

// With the keys alone: they start on OK, the main action; Esc in the question goes back to OK, the
// control that asked it.
TEST(LanguageSettingsView, KeysStartOnOkAndComeBackToItFromTheQuestion) {
  LanguageScreen s("English");
  s.h.Frames(30);
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  s.h.Key(engine::KeyCode::Return);
  EXPECT_EQ(keys->focused(), s.view->okButton);
  s.h.Key(engine::KeyCode::Return);
  auto* popup = s.h.View<game::PopupView>(UIViewName::popupView);
  ASSERT_NE(popup, nullptr);
  s.h.Seconds(0.5f);
  s.h.Key(engine::KeyCode::Escape);
  s.h.Frames(2);
  EXPECT_EQ(s.h.View(UIViewName::popupView), nullptr);
  EXPECT_EQ(keys->focused(), s.view->okButton);
  EXPECT_FALSE(GamePlayerPrefs::HasKey(GamePlayerPrefs::KEY_LANGUAGE));
}

TEST(LanguageSettingsView, CancelReportsAndOkOnlyHidesIt) {
  LanguageScreen s("Japanese");
  s.Press(s.view->cancelButton);
  EXPECT_EQ(s.cancel, 1);
  EXPECT_EQ(s.ok, 0);
  s.view->SetOKOnly();
  EXPECT_FALSE(s.view->cancelButton->gameObject()->activeSelf());
  EXPECT_TRUE(s.view->okButton->gameObject()->activeSelf());
}

}  // namespace
}  // namespace mowrace::test
