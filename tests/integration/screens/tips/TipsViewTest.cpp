#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/events/Tutorial0010.h"
#include "game/events/Tutorial0020.h"
#include "game/events/TutorialTips0001Event.h"
#include "game/events/TutorialTips0010Event.h"
#include "game/screens/tips/TipsView.h"
#include "tests/integration/screens/title/TitleHarness.h"

namespace mowrace::test {
namespace {

using game::GameEventSceneType;
using game::GamePlayerPrefs;
using game::TipsData;
using game::TutorialProgress;
using game::UIViewName;

// A game at home as a returning player, with no events waiting.
struct AtHome {
  TitleHarness h;
  AtHome() {
    h.UseServer(TitleHarness::Server::Closed);
    GamePlayerPrefs::SetUserId(9);
    GamePlayerPrefs::SetInt(GamePlayerPrefs::KEY_TUTORIAL_PROGRESS,
                            static_cast<int>(TutorialProgress::Prologue));
    h.Start();
    EXPECT_TRUE(h.RunUntil([] { return StandInHomeScene::entered == 1; }));
    // Past the buttons' one-second lock from the start of the program.
    h.Seconds(1.1f);
  }
  // Taps `button` and waits out its lock, so the next tap of it counts.
  void Press(game::CustomButton* button) {
    h.Tap(button->gameObject());
    h.Seconds(1.05f);
  }
};

TipsData Page(int id, bool full = false) {
  TipsData page;
  page.id = id;
  page.titleTextId = "tips_title_010" + std::to_string(id);
  page.textId = "tips_text_010" + std::to_string(id);
  page.imagePath = "Image/Tips/tips_010" + std::to_string(id);
  page.isImageFull = full;
  return page;
}

struct PageShown {
  std::string counter;
  std::string nextLabelKey;
  bool prevInteractable;
  bool fullPicture;
};

TEST(TipsView, PagesForwardToTheCloseWhichReportsOnce) {
  const struct {
    const char* what;
    std::vector<TipsData> pages;
    std::vector<PageShown> shown;
  } cases[] = {
      {"three pages",
       {Page(1), Page(2), Page(3)},
       {{"1/3", "next_button", false, false},
        {"2/3", "next_button", true, false},
        {"3/3", "close_button", true, false}}},
      {"one page", {Page(5)}, {{"1/1", "close_button", false, false}}},
      {"a full picture, then a page with text",
       {Page(4, true), Page(2)},
       {{"1/2", "next_button", false, true}, {"2/2", "close_button", true, false}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AtHome home;
    auto* tips = home.h.View<game::TipsView>(UIViewName::tipsView);
    ASSERT_EQ(tips, nullptr);
    tips = dynamic_cast<game::TipsView*>(game::UIViewManager::Instance().AddView(UIViewName::tipsView, true));
    ASSERT_NE(tips, nullptr);
    int finished = 0;
    tips->Init(c.pages, [&finished] { ++finished; });
    EXPECT_EQ(tips->prevButtonText->text(), game::Localize("prev_page_button"));
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      SCOPED_TRACE(i);
      const PageShown& s = c.shown[i];
      const TipsData& page = c.pages[i];
      EXPECT_EQ(tips->pageText->text(), s.counter);
      EXPECT_EQ(tips->nextButtonText->text(), game::Localize(s.nextLabelKey));
      EXPECT_EQ(tips->prevButton->interactable, s.prevInteractable);
      EXPECT_EQ(tips->tipsTitleName->text(), game::Localize(page.titleTextId));
      EXPECT_EQ(tips->tipsImageFull->gameObject()->activeSelf(), s.fullPicture);
      EXPECT_EQ(tips->tipsImage->gameObject()->activeSelf(), !s.fullPicture);
      engine::Image* shownPicture = s.fullPicture ? tips->tipsImageFull : tips->tipsImage;
      ASSERT_NE(shownPicture->sprite, nullptr) << page.imagePath;
      if (!s.fullPicture) EXPECT_EQ(tips->tipsDescription->text(), game::Localize(page.textId));
      EXPECT_EQ(finished, 0);
      home.Press(tips->nextButton);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(home.h.View(UIViewName::tipsView), nullptr);
    home.h.Frames(3);
    EXPECT_EQ(finished, 1);
  }
}

TEST(TipsView, PreviousGoesBackAndWrapsFromTheFirstPage) {
  AtHome home;
  auto* tips =
      dynamic_cast<game::TipsView*>(game::UIViewManager::Instance().AddView(UIViewName::tipsView, true));
  ASSERT_NE(tips, nullptr);
  tips->Init({Page(1), Page(2), Page(3)}, nullptr);
  home.Press(tips->nextButton);
  home.Press(tips->nextButton);
  EXPECT_EQ(tips->pageText->text(), "3/3");
  home.Press(tips->prevButton);
  EXPECT_EQ(tips->pageText->text(), "2/3");
  EXPECT_EQ(tips->nextButtonText->text(), game::Localize("next_button"));
  home.Press(tips->prevButton);
  EXPECT_EQ(tips->pageText->text(), "1/3");
  // The button is off on the first page; asked anyway, previous goes round to the last.
  home.Press(tips->prevButton);
  EXPECT_EQ(tips->pageText->text(), "1/3");
  tips->Prev();
  EXPECT_EQ(tips->pageText->text(), "3/3");
}

// Paging with Enter alone, at a reader's pace: every press turns a page, the last one closes; only a
// press hard on the heels of the one before is taken as a bounce.
TEST(TipsView, EnterTurnsAPageEachPressAtAReadersPace) {
  const struct {
    float gap;          // seconds between the presses
    const char* after;  // the counter after the second press
  } cases[] = {{0.8f, "3/4"}, {0.5f, "3/4"}, {0.35f, "3/4"}, {0.1f, "2/4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gap);
    int finished = 0;  // outlives the game: tips left open report when it shuts down
    AtHome home;
    auto* tips =
        dynamic_cast<game::TipsView*>(game::UIViewManager::Instance().AddView(UIViewName::tipsView, true));
    ASSERT_NE(tips, nullptr);
    tips->Init({Page(1), Page(2), Page(3), Page(4)}, [&finished] { ++finished; });
    home.h.Frames(30);
    home.h.Key(engine::KeyCode::Return);  // shows where the keys are: on the forward button
    home.h.Key(engine::KeyCode::Return);
    EXPECT_EQ(tips->pageText->text(), "2/4");
    home.h.Seconds(c.gap);
    home.h.Key(engine::KeyCode::Return);
    EXPECT_EQ(tips->pageText->text(), c.after);
    if (c.gap < 0.3f) continue;
    for (int press = 0; press < 2; ++press) {
      home.h.Seconds(c.gap);
      home.h.Key(engine::KeyCode::Return);
    }
    EXPECT_EQ(finished, 1) << "four presses read four pages and closed them";
    EXPECT_EQ(home.h.View(UIViewName::tipsView), nullptr);
  }
}

// Tips taken away before their last page (a scene change clears every screen) still report that they
// are over, once, so the event queue behind them goes on.
TEST(TipsView, TakenAwayBeforeTheEndStillReportsOnce) {
  AtHome home;
  auto* tips =
      dynamic_cast<game::TipsView*>(game::UIViewManager::Instance().AddView(UIViewName::tipsView, true));
  ASSERT_NE(tips, nullptr);
  int finished = 0;
  tips->Init({Page(1), Page(2), Page(3)}, [&finished] { ++finished; });
  home.Press(tips->nextButton);
  game::UIViewManager::Instance().RemoveAll();
  home.h.Frames(3);
  EXPECT_EQ(finished, 1);
}

// The two one-page tutorials: the popup, one OK, the scene left visible, and what OK records.
TEST(TutorialEvents, PopupsConfirmWithOkOnly) {
  const struct {
    const char* what;
    std::function<std::shared_ptr<game::BaseGameEvent>(std::function<void()>)> make;
    const char* titleKey;
    const char* textKey;
    TutorialProgress after;
  } cases[] = {
      {"prologue",
       [](auto done) { return std::make_shared<game::Tutorial0010>(GameEventSceneType::Home, done); },
       "prologue_title", "prologue_desc", TutorialProgress::Prologue},
      {"first introduction",
       [](auto done) { return std::make_shared<game::Tutorial0020>(GameEventSceneType::Home, done); },
       "first_intro_title", "first_intro_desc", TutorialProgress::FirstIntro},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AtHome home;
    int done = 0;
    auto ev = c.make([&done] { ++done; });
    game::GameEventManager::Instance().Add(ev);
    auto* popup = home.h.View<game::PopupView>(UIViewName::popupView);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->title->text(), game::Localize(c.titleKey));
    EXPECT_EQ(popup->text->text(), game::Localize(c.textKey));
    EXPECT_FALSE(popup->noButton->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(popup->bg->color.w, 0.0f);
    EXPECT_FALSE(ev->IsFinish());
    home.h.Tap(popup->yesButton->gameObject());
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(ev->IsFinish());
    EXPECT_EQ(game::GameDataManager::Instance().player()->tutorial().progress(), c.after);
    EXPECT_EQ(home.h.View(UIViewName::popupView), nullptr);
  }
}

// The tips events: the group's pages; group 2 is marked seen the moment it opens; closing the last
// page completes the event without running its completion action.
TEST(TutorialEvents, TipsGroupsOpenTheirPagesAndCompleteOnClose) {
  const struct {
    const char* what;
    std::function<std::shared_ptr<game::BaseGameEvent>(std::function<void()>)> make;
    std::size_t pages;
    bool groupTwoSeenOnOpen;
  } cases[] = {
      {"home tips",
       [](auto done) {
         return std::make_shared<game::TutorialTips0001Event>(GameEventSceneType::Home, done);
       },
       5, false},
      {"after-race tips",
       [](auto done) {
         return std::make_shared<game::TutorialTips0010Event>(GameEventSceneType::Home, done);
       },
       4, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AtHome home;
    int done = 0;
    auto ev = c.make([&done] { ++done; });
    EXPECT_FALSE(GamePlayerPrefs::IsSawTutorialTips(2));
    game::GameEventManager::Instance().Add(ev);
    auto* tips = home.h.View<game::TipsView>(UIViewName::tipsView);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(tips->tipsDataList.size(), c.pages);
    EXPECT_EQ(GamePlayerPrefs::IsSawTutorialTips(2), c.groupTwoSeenOnOpen);
    EXPECT_FALSE(GamePlayerPrefs::IsSawTutorialTips(1));
    for (std::size_t i = 0; i < c.pages; ++i) {
      EXPECT_FALSE(ev->IsFinish());
      home.Press(tips->nextButton);
    }
    EXPECT_TRUE(ev->IsFinish());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(home.h.View(UIViewName::tipsView), nullptr);
  }
}

}  // namespace
}  // namespace mowrace::test
