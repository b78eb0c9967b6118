#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/TutorialProgress.h"
#include "game/screens/settings/LanguageSettingsView.h"
#include "game/screens/tips/TipsView.h"
#include "game/screens/title/RegisterView.h"
#include "game/screens/title/TitleView.h"
#include "tests/integration/screens/title/TitleHarness.h"

namespace mowrace::test {
namespace {

using game::GamePlayerPrefs;
using game::TutorialProgress;
using game::UIViewName;

TutorialProgress Progress() {
  return game::GameDataManager::Instance().player()->tutorial().progress();
}

bool IsOpen(TitleHarness& h, const char* name) {
  game::UIView* view = h.View(name);
  return view != nullptr && view->isShown();
}

// From the title to the name entry, choosing `japanese` or keeping English on the language screen.
game::RegisterView* WalkToNameEntry(TitleHarness& h, bool japanese) {
  EXPECT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::languageSettingsView); }));
  auto* language = h.View<game::LanguageSettingsView>(UIViewName::languageSettingsView);
  if (language == nullptr) return nullptr;
  EXPECT_FALSE(language->cancelButton->gameObject()->activeSelf());
  // The buttons' one-second lock from the start of the program.
  h.Seconds(1.1f);
  if (japanese) {
    h.Tap(language->nextButton->gameObject());
    EXPECT_EQ(language->languageText->text(), "日本語");
  }
  h.Tap(language->okButton->gameObject());
  auto* confirm = h.View<game::PopupView>(UIViewName::popupView);
  if (confirm == nullptr) return nullptr;
  h.Tap(confirm->yesButton->gameObject());
  // The choice is stored at once; the prologue follows 0.2 s later.
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::KEY_LANGUAGE, 0), japanese ? 22 : 10);
  h.Seconds(0.15f);
  EXPECT_EQ(h.View(UIViewName::popupView), nullptr);

  EXPECT_TRUE(h.RunUntil([&] {
    auto* popup = h.View<game::PopupView>(UIViewName::popupView);
    return popup != nullptr && popup->title->text() == game::Localize("prologue_title");
  }));
  EXPECT_EQ(h.View(UIViewName::languageSettingsView), nullptr);
  auto* prologue = h.View<game::PopupView>(UIViewName::popupView);
  if (prologue == nullptr) return nullptr;
  EXPECT_EQ(prologue->text->text(), game::Localize("prologue_desc"));
  EXPECT_FALSE(prologue->noButton->gameObject()->activeSelf());
  EXPECT_EQ(h.View(UIViewName::registerView), nullptr) << "the name entry waits for the prologue";
  h.Tap(prologue->yesButton->gameObject());

  EXPECT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::registerView); }));
  return h.View<game::RegisterView>(UIViewName::registerView);
}

TEST(FirstStart, LanguagePrologueNameThenHomeWithTheHomeTips) {
  TitleHarness h;
  h.UseServer(TitleHarness::Server::Embedded);
  GamePlayerPrefs::SetInt(GamePlayerPrefs::VERSION_KEY, 0);
  GamePlayerPrefs::SetString(GamePlayerPrefs::OLD_PLAYER_BEST_KEY, "12.5");
  h.Start();

  // The title fades back to 40 % and stays there; the stored data is brought up to date.
  auto* title = h.View<game::TitleView>(UIViewName::titleView);
  ASSERT_NE(title, nullptr);
  EXPECT_GT(title->canvasGroup->alpha, 0.9f);
  EXPECT_FALSE(title->tapToStartButton->interactable);
  ASSERT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::languageSettingsView); }));
  EXPECT_FLOAT_EQ(title->canvasGroup->alpha, 0.4f);
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::VERSION_KEY, 0), 1);
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 0), 2);
  EXPECT_FALSE(GamePlayerPrefs::HasKey(GamePlayerPrefs::OLD_PLAYER_BEST_KEY));

  game::RegisterView* entry = WalkToNameEntry(h, true);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::KEY_LANGUAGE, 0), 22);
  // Everything after the choice speaks Japanese, the menu bar made at start included.
  EXPECT_EQ(entry->description->text(), "レーサー名を入力してください。");
  EXPECT_EQ(game::GameSceneManager::Instance()->globalMenuView()->courseButtonText->text(), "タイムアタック");
  EXPECT_EQ(StandInHomeScene::entered, 0);
  EXPECT_FLOAT_EQ(title->canvasGroup->alpha, 0.4f);

  // Typed through the input method: the composition shows but is not the name until it is committed.
  h.Tap(entry->userNameInput->gameObject());
  ASSERT_TRUE(entry->userNameInput->isFocused());
  h.runtime().input().Enqueue(engine::InputEvent::Text(engine::InputEvent::Type::TextEditing, "しばかり"));
  h.Frame();
  EXPECT_EQ(entry->userNameInput->text(), "");
  EXPECT_NE(entry->userNameInput->textComponent->text().find("しばかり"), std::string::npos);
  h.Type("芝刈り");
  h.Type("太郎");
  EXPECT_EQ(entry->userNameInput->text(), "芝刈り太郎");
  h.Tap(entry->okButton->gameObject());
  ASSERT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }, 3000));

  EXPECT_NE(GamePlayerPrefs::GetUserId(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetUserName(), "芝刈り太郎");
  EXPECT_EQ(Progress(), TutorialProgress::Prologue);
  // Home runs the queue: the first tips, group 1, five pages.
  ASSERT_TRUE(h.RunUntil([&] { return IsOpen(h, UIViewName::tipsView); }));
  auto* tips = h.View<game::TipsView>(UIViewName::tipsView);
  EXPECT_EQ(tips->pageText->text(), "1/5");
  EXPECT_EQ(tips->tipsTitleName->text(), "ガレージへようこそ");
  // Group 1 is never marked seen; it is queued once, at the first start.
  EXPECT_FALSE(GamePlayerPrefs::IsSawTutorialTips(1));
}

TEST(FirstStart, ReturningPlayerSeesTheTitleForAboutAFifthOfASecond) {
  TitleHarness h;
  h.UseServer(TitleHarness::Server::Embedded);
  GamePlayerPrefs::SetUserId(42);
  GamePlayerPrefs::SetInt(GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 0);
  GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                          static_cast<int>(TutorialProgress::FirstIntro));
  const double bootAt = engine::Time::time();
  h.Start();
  auto* title = h.View<game::TitleView>(UIViewName::titleView);
  ASSERT_NE(title, nullptr);
  // The title's music: the sunny lawn theme, looping.
  game::BgmPlayer& music = game::SoundManager::Instance()->BGM();
  ASSERT_NE(music.audioSource.get(), nullptr);
  ASSERT_NE(music.audioSource->clip(), nullptr);
  EXPECT_EQ(music.audioSource->clip()->name(), "BGM_01");
  EXPECT_TRUE(music.audioSource->isPlaying());
  ASSERT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }, 120));
  const double shown = StandInHomeScene::enteredAt - bootAt;
  EXPECT_GE(shown, 0.2 - 1e-3);
  EXPECT_LE(shown, 0.2 + 4 * TitleHarness::kFrame);
  EXPECT_EQ(game::GameEventManager::Instance().Count(), 0u) << "nothing is queued for a returning player";
  // An existing ghost choice is kept.
  EXPECT_EQ(GamePlayerPrefs::GetInt(GamePlayerPrefs::OLD_GHOST_OPTION_KEY, -1), 0);
  h.Frames(2);
  EXPECT_EQ(StandInHomeScene::entered, 1);
}

TEST(FirstStart, RegisteredPlayerWithoutTutorialSeesTheFirstIntroduction) {
  TitleHarness h;
  h.UseServer(TitleHarness::Server::Embedded);
  GamePlayerPrefs::SetUserId(7);
  h.Start();
  ASSERT_TRUE(h.RunUntil([&] {
    auto* popup = h.View<game::PopupView>(UIViewName::popupView);
    return popup != nullptr && popup->title->text() == game::Localize("first_intro_title");
  }));
  EXPECT_FLOAT_EQ(h.View<game::TitleView>(UIViewName::titleView)->canvasGroup->alpha, 0.4f);
  EXPECT_EQ(StandInHomeScene::entered, 0);
  h.Seconds(1.1f);
  h.Tap(h.View<game::PopupView>(UIViewName::popupView)->yesButton->gameObject());
  ASSERT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }));
  EXPECT_EQ(Progress(), TutorialProgress::FirstIntro);
  // No home tips: those belong to the first start only.
  h.Frames(5);
  EXPECT_EQ(h.View(UIViewName::tipsView), nullptr);
}

// What the name entry says before anything is sent, and what it keeps.
TEST(FirstStart, NameEntryRefusesEmptyAndBlankNames) {
  TitleHarness h;
  h.UseServer(TitleHarness::Server::Embedded);
  h.Start();
  game::RegisterView* entry = WalkToNameEntry(h, false);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->errorText->gameObject()->activeSelf());
  const struct {
    std::string typed;
    std::string message;
  } cases[] = {
      {"", game::Localize("register_name_error")},
      {"    ", game::Localize("register_name_error")},
      {"\xE3\x80\x80", game::Localize("register_name_error")},  // an ideographic space only
      {" \xC2\xA0\xE3\x80\x80 ", game::Localize("register_name_error")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    entry->userNameInput->setText(c.typed);
    h.Seconds(1.1f);
    h.Tap(entry->okButton->gameObject());
    EXPECT_TRUE(entry->errorText->gameObject()->activeSelf());
    EXPECT_EQ(entry->errorText->text(), c.message);
    EXPECT_FALSE(entry->sending());
    EXPECT_EQ(GamePlayerPrefs::GetUserName(), c.typed) << "stored as typed even when refused";
    EXPECT_EQ(h.View(UIViewName::registerView), entry) << "the view stays for another try";
  }
  // A name with spaces round it goes through and is registered without the spaces.
  entry->userNameInput->setText("\xE3\x80\x80 あいうえおかきくけ ");
  h.Seconds(1.1f);
  h.Tap(entry->okButton->gameObject());
  EXPECT_FALSE(entry->errorText->gameObject()->activeSelf());
  ASSERT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }, 3000));
  EXPECT_NE(GamePlayerPrefs::GetUserId(), 0);
  EXPECT_EQ(GamePlayerPrefs::GetUserName(), "あいうえおかきくけ");
}

// The name typed with the keys alone: the field stops at twelve characters as they are typed (and says
// why), and the message about the name goes the moment the name in the field is a good one.
TEST(FirstStart, NameFieldStopsAtTheLimitAsTypedAndItsMessageGoesAtOnce) {
  TitleHarness h;
  h.UseServer(TitleHarness::Server::Embedded);
  h.Start();
  game::RegisterView* entry = WalkToNameEntry(h, false);
  ASSERT_NE(entry, nullptr);
  h.Seconds(1.1f);
  engine::InputField* field = entry->userNameInput;
  auto keys = [] { return engine::FocusNavigator::Find(); };
  const std::string empty = game::Localize("register_name_error");
  const std::string tooLong = "Names can be at most 12 characters long.";
  enum class Do { Ok, Type, Erase };
  const struct {
    Do what;
    std::string typed;
    std::string field;
    std::string message;  // "" when none shows
  } steps[] = {
      {Do::Ok, "", "", empty},
      {Do::Type, "A", "A", ""},  // gone with the first letter, before any OK
      {Do::Erase, "", "", ""},
      {Do::Ok, "", "", empty},
      {Do::Type, " ", " ", empty},  // a space alone is still no name
      {Do::Type, "Aoi", " Aoi", ""},
      {Do::Type, "ABCDEFGHIJ", " AoiABCDEFGH", tooLong},
      {Do::Type, "K", " AoiABCDEFGH", tooLong},
      {Do::Erase, "", " AoiABCDEFG", ""},
      {Do::Type, "あいう", " AoiABCDEFGあ", tooLong},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.field + " after " + step.typed);
    switch (step.what) {
      case Do::Ok:
        // Enter ends the edit, then the arrows go down to OK and Enter presses it; back up and Enter to type.
        if (field->isFocused()) h.Key(engine::KeyCode::Return);
        for (int i = 0; i < 3 && keys()->focused() != entry->okButton; ++i) h.Key(engine::KeyCode::DownArrow);
        ASSERT_EQ(keys()->focused(), entry->okButton);
        h.Key(engine::KeyCode::Return);
        h.Key(engine::KeyCode::UpArrow);
        ASSERT_EQ(keys()->focused(), field);
        h.Key(engine::KeyCode::Return);
        ASSERT_TRUE(field->isFocused());
        h.Seconds(1.1f);
        break;
      case Do::Type:
        h.Type(step.typed);
        break;
      case Do::Erase:
        h.Key(engine::KeyCode::Backspace);
        break;
    }
    EXPECT_EQ(field->text(), step.field);
    EXPECT_EQ(entry->errorText->gameObject()->activeSelf(), !step.message.empty());
    if (!step.message.empty()) EXPECT_EQ(entry->errorText->text(), step.message);
  }
  EXPECT_EQ(h.View(UIViewName::registerView), entry) << "no name was sent";
}

// A registration that fails says why, and the player still reaches home, unregistered, with the
// tutorial moved on; the next start asks again.
TEST(FirstStart, FailedRegistrationExplainsAndGoesOn) {
  const struct {
    const char* what;
    TitleHarness::Server server;
    std::string name;
    const char* messageKey;
  } cases[] = {
      {"refused", TitleHarness::Server::Embedded,
       "Mow\x01"
       "er",
       "register_error_refused"},
      {"no server", TitleHarness::Server::Closed, "Mower", "register_error_no_server"},
      {"time-out", TitleHarness::Server::Silent, "Mower", "register_error_timeout"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TitleHarness h;
    h.UseServer(c.server, std::chrono::milliseconds(400));
    h.Start();
    game::RegisterView* entry = WalkToNameEntry(h, false);
    ASSERT_NE(entry, nullptr);
    entry->userNameInput->setText(c.name);
    h.Tap(entry->okButton->gameObject());
    EXPECT_TRUE(entry->sending());
    ASSERT_TRUE(h.RunUntil(
        [&] {
          auto* popup = h.View<game::PopupView>(UIViewName::popupView);
          return popup != nullptr && popup->isShown() &&
                 popup->title->text() == game::Localize("register_error_title");
        },
        3000));
    auto* popup = h.View<game::PopupView>(UIViewName::popupView);
    EXPECT_EQ(popup->text->text(), game::Localize(c.messageKey));
    EXPECT_EQ(StandInHomeScene::entered, 0) << "home waits until the player has read why";
    h.Tap(popup->yesButton->gameObject());
    ASSERT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }));
    EXPECT_EQ(GamePlayerPrefs::GetUserId(), 0);
    EXPECT_EQ(GamePlayerPrefs::GetUserName(), c.name);
    EXPECT_EQ(Progress(), TutorialProgress::Prologue);
    EXPECT_EQ(h.View(UIViewName::registerView), nullptr);
  }
}

TEST(RegisterView, FailuresAreToldApartByStatusAndTime) {
  using F = game::RegisterView::Failure;
  using ms = std::chrono::milliseconds;
  const struct {
    std::int64_t status;
    ms elapsed;
    F expected;
  } cases[] = {
      {200, ms(10), F::None},  {400, ms(10), F::Refused}, {500, ms(10), F::Refused},
      {0, ms(3), F::NoServer}, {0, ms(399), F::TimedOut}, {0, ms(1000), F::TimedOut},
  };
  for (const auto& c : cases)
    EXPECT_EQ(game::RegisterView::Classify(c.status, c.elapsed, ms(400)), c.expected)
        << c.status << " " << c.elapsed.count();
}

}  // namespace
}  // namespace mowrace::test
