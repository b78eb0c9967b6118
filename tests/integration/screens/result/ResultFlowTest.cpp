#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/LoadingView.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/RaceReward.h"
#include "game/race/RaceScene.h"
#include "game/screens/result/ResultView.h"
#include "game/services/ServiceTexts.h"
#include "game/services/ShareNoticeView.h"
#include "game/services/Utility.h"
#include "tests/integration/screens/result/ResultWorld.h"

namespace {

using game::ResultView;
using mowrace::test::ResultWorld;

enum class Offer { Decline, Watch, Skip, NoFill };

int Shown(const game::UIText* text) {
  return std::stoi(text->text());
}

std::vector<game::CustomButton*> Buttons(const ResultView& v) {
  return {v.copyButton,      v.closeButton, v.nextButton,   v.facebookButton,
          v.instagramButton, v.lineButton,  v.twitterButton};
}

// Taps every button of the result; none of them may do anything yet.
void TapEverythingAndExpectNothing(ResultWorld& world, ResultView& view, const int& closes) {
  for (game::CustomButton* button : Buttons(view)) world.Tap(button->gameObject());
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(world.opener->opened.empty());
  EXPECT_FALSE(world.clipboard->text.has_value());
  EXPECT_NE(game::UIViewManager::Instance().GetView("resultView"), nullptr);
  EXPECT_TRUE(game::GameSceneManager::Instance()->ready()) << "no scene change was asked for";
}

// One result screen from start to end: the reward, the offer and what became of it, the cleared
// missions in order, the review question of a first result, and the buttons only at the very end.
TEST(ResultFlow, RewardBonusMissionsAndReviewInOrderWithTheButtonsDeadUntilTheEnd) {
  struct Case {
    const char* name;
    int courseId;
    float seconds;
    Offer offer;
    int paid;                   // coins the result adds to the balance
    int counter;                // what the coin counter ends on
    const char* noticeKey;      // the notice after an unwatched video; null: none
    std::vector<int> missions;  // mission popups, in order
  } cases[] = {
      {"Gold, declined", 7, 140.0f, Offer::Decline, 20, 20, nullptr, {}},
      {"Gold, video watched", 7, 140.0f, Offer::Watch, 40, 40, nullptr, {}},
      {"Gold, video skipped", 7, 140.0f, Offer::Skip, 20, 20, "ads_skip_0001", {}},
      {"Gold, no video to show", 7, 140.0f, Offer::NoFill, 20, 20, "ads_failed_0001", {}},
      {"Bronze", 1, 100.0f, Offer::Decline, 12, 12, nullptr, {}},
      {"Silver", 4, 300.0f, Offer::Decline, 15, 15, nullptr, {}},
      {"Gold, two missions", 7, 115.0f, Offer::Decline, 20, 20, nullptr, {71, 72}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultWorld world(ResultWorld::Ads(c.offer != Offer::NoFill));
    ResultWorld::StoreRace(c.courseId, c.seconds);
    EXPECT_EQ(game::GameDataManager::Instance().clearedMissionJust, c.missions);
    const int before = game::GamePlayerPrefs::GetCoin();
    int closes = 0;
    ResultView* view = world.OpenResult(ResultWorld::Course(c.courseId), [&] { ++closes; });
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->isActive());
    EXPECT_EQ(view->coinValue->text(), "0");
    EXPECT_EQ(view->currentTimeText->text(), game::Utility::GetTimeString(c.seconds));
    EXPECT_TRUE(view->newMark->activeSelf()) << "a first run is a new best";

    // Mid count-up: the whole reward is already paid, the counter is on its way.
    world.FrameSeconds(1.25f);
    EXPECT_EQ(view->step(), ResultView::Step::Reward);
    EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), before + c.paid - (c.offer == Offer::Watch ? c.paid / 2 : 0));
    EXPECT_EQ(game::RaceReward::Owed(), 0) << "the race's debt is settled by the same write";
    EXPECT_GT(Shown(view->coinValue), 0);
    EXPECT_LT(Shown(view->coinValue), view->getCoin);
    TapEverythingAndExpectNothing(world, *view, closes);

    ASSERT_TRUE(world.RunUntil([&] { return world.Popup() != nullptr; }, 2.0f));
    const std::string bonusTitle =
        fmt::format(fmt::runtime(game::Localize("race_result_coin_bonus_0001")), 2);
    EXPECT_EQ(world.Popup()->title->text(), bonusTitle);
    EXPECT_EQ(world.Popup()->text->text(),
              fmt::format(fmt::runtime(game::Localize("ads_race_result_0001")), 2) + "\n" +
                  game::Localize("ads_race_result_0002"));
    EXPECT_EQ(Shown(view->coinValue), view->getCoin);
    world.Tap(c.offer == Offer::Decline ? world.Popup()->noButton->gameObject()
                                        : world.Popup()->yesButton->gameObject());
    if (c.offer == Offer::Watch || c.offer == Offer::Skip) {
      ASSERT_TRUE(world.RunUntil([&] { return world.AdCloseButton() != nullptr; }, 1.0f));
      world.FrameSeconds(c.offer == Offer::Watch ? 5.5f : 2.0f);
      world.Tap(world.AdCloseButton());
    }
    if (c.noticeKey != nullptr) {
      ASSERT_TRUE(world.RunUntil([&] { return world.Popup() != nullptr; }, 1.0f));
      EXPECT_EQ(world.Popup()->title->text(), bonusTitle) << "the notice keeps the offer's title";
      EXPECT_EQ(world.Popup()->text->text(), game::Localize(c.noticeKey));
      world.Frame();
      world.Tap(world.Popup()->yesButton->gameObject());
    }

    for (size_t i = 0; i < c.missions.size(); ++i) {
      SCOPED_TRACE(c.missions[i]);
      ASSERT_TRUE(world.RunUntil([&] { return world.Popup() != nullptr; }, 2.0f));
      const game::MasterMission* mission =
          game::DataManager::Instance().MasterMissionCollection()->Get(c.missions[i]);
      EXPECT_EQ(world.Popup()->title->text(), game::Localize("course_mission_title"));
      EXPECT_EQ(world.Popup()->text->text(),
                fmt::format(fmt::runtime(game::Localize("course_mission_clear")),
                            game::Utility::GetTimeSimpleString(static_cast<float>(mission->time)),
                            mission->reward));
      world.Frame();
      world.Tap(world.Popup()->yesButton->gameObject());
      world.Frame();
      if (i + 1 < c.missions.size()) {
        // The next one follows 0.2 s after this one closed; between them the buttons are still dead.
        EXPECT_EQ(world.Popup(), nullptr);
        EXPECT_FALSE(view->isActive());
        TapEverythingAndExpectNothing(world, *view, closes);
        EXPECT_EQ(world.Popup(), nullptr) << "not before 0.2 s";
        world.FrameSeconds(0.12f);
        EXPECT_NE(world.Popup(), nullptr);
      }
    }

    // The first result of a profile asks for a review; the buttons come alive with it.
    ASSERT_TRUE(world.RunUntil([&] { return view->isActive(); }, 2.0f));
    EXPECT_EQ(view->step(), ResultView::Step::Done);
    ASSERT_NE(world.Popup(), nullptr);
    EXPECT_EQ(world.Popup()->title->text(), game::Localize("app_review_title"));
    world.Tap(world.Popup()->noButton->gameObject());
    EXPECT_TRUE(world.opener->opened.empty());

    EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), before + c.paid);
    EXPECT_EQ(Shown(view->coinValue), c.counter);
    EXPECT_EQ(game::RaceReward::Owed(), 0);
    world.FrameSeconds(1.0f);
    world.Tap(view->closeButton->gameObject());
    EXPECT_EQ(closes, 1);
    world.Frame();
    EXPECT_EQ(game::UIViewManager::Instance().GetView("resultView"), nullptr);
    EXPECT_TRUE(game::GameSceneManager::Instance()->loadingView()->isShown())
        << "the race's end goes on behind it";
  }
}

// The review is asked for by the first result of an installation only; later results just go on.
TEST(ResultFlow, TheReviewIsRequestedOnce) {
  ResultWorld world(ResultWorld::Ads(true));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ResultWorld::StoreRace(1, 200.0f);
    ResultView* view = world.OpenResult(ResultWorld::Course(1), nullptr);
    ASSERT_NE(view, nullptr);
    int reviewQuestions = 0;
    ASSERT_TRUE(world.RunUntil(
        [&] {
          if (game::PopupView* popup = world.Popup();
              popup != nullptr && popup->yesButton->IsInteractable()) {
            if (popup->title->text() == game::Localize("app_review_title")) {
              ++reviewQuestions;
              world.Tap(popup->yesButton->gameObject());
            } else {
              world.Tap(popup->noButton->gameObject());
            }
          }
          return view->isActive() && world.Popup() == nullptr;
        },
        8.0f));
    EXPECT_EQ(reviewQuestions, round == 0 ? 1 : 0);
    EXPECT_FALSE(game::GamePlayerPrefs::CanReview());
    EXPECT_EQ(world.opener->opened.size(), 1u) << "yes opened the store page, once";
    game::UIViewManager::Instance().RemoveView(view);
    world.Frame();
  }
}

// A held event queue cannot run the review request; the result lets the player go all the same and
// the question is left for a later result.
TEST(ResultFlow, AHeldEventQueueDoesNotHoldTheResult) {
  ResultWorld world(ResultWorld::Ads(true));
  game::GameEventManager::Instance().Suspend();
  ResultWorld::StoreRace(1, 200.0f);
  ResultView* view = world.OpenResult(ResultWorld::Course(1), nullptr);
  ASSERT_TRUE(world.RunUntil(
      [&] {
        if (game::PopupView* popup = world.Popup(); popup != nullptr && popup->yesButton->IsInteractable())
          world.Tap(popup->noButton->gameObject());
        return view->isActive();
      },
      8.0f));
  EXPECT_TRUE(game::GamePlayerPrefs::CanReview());
  EXPECT_EQ(game::GameEventManager::Instance().Count(), 0u) << "the request does not linger in the queue";
  game::GameEventManager::Instance().Resume();
}

// Past the sequence: the share buttons pass the course and the best time on, and Next races the next
// ordinary course without the loading indicator.
TEST(ResultFlow, SharesCopyAndNext) {
  ResultWorld world(ResultWorld::Ads(true));
  game::GamePlayerPrefs::FinishReview();
  ResultWorld::StoreRace(9, 150.0f);
  ResultView* view = world.OpenResult(ResultWorld::Course(9), nullptr);
  ASSERT_TRUE(world.RunUntil(
      [&] {
        if (game::PopupView* popup = world.Popup(); popup != nullptr && popup->yesButton->IsInteractable())
          world.Tap(popup->noButton->gameObject());
        return view->isActive();
      },
      8.0f));
  world.FrameSeconds(1.0f);
  EXPECT_EQ(view->bestRecord, game::Utility::GetTimeString(150.0f));
  world.Tap(view->copyButton->gameObject());
  ASSERT_TRUE(world.clipboard->text.has_value());
  EXPECT_NE(world.clipboard->text->find("track_id=9"), std::string::npos);
  EXPECT_NE(world.clipboard->text->find(view->bestRecord), std::string::npos);
  // Said on screen, as the ranking's share does.
  ASSERT_NE(game::ShareNoticeView::Current(), nullptr) << "the copy is told";
  EXPECT_EQ(game::ShareNoticeView::Current()->message(), game::ServiceText("sns_copied_0001"));
  for (game::CustomButton* share : {view->facebookButton, view->lineButton, view->twitterButton})
    world.Tap(share->gameObject());
  EXPECT_EQ(world.opener->opened.size(), 3u);

  // Next Course's label keeps clear of its button's edges: a margin of at least 24 units on the far side,
  // and its words inside its box.
  {
    auto* button = view->nextButton->gameObject()->GetComponent<engine::RectTransform>();
    engine::Transform* labelNode = view->nextButton->transform().Find("Label");
    ASSERT_NE(labelNode, nullptr);
    auto* label = labelNode->gameObject()->GetComponent<engine::RectTransform>();
    auto* text = labelNode->gameObject()->GetComponent<engine::Text>();
    const float scale = button->pixelScale();
    const float farGap =
        (button->screenRect().x + button->screenRect().w - label->screenRect().x - label->screenRect().w) /
        scale;
    EXPECT_GE(farGap, 24.0f - 0.01f);
    EXPECT_LE(text->preferredWidth(), label->size().x);
  }
  world.Tap(view->nextButton->gameObject());
  auto* manager = game::GameSceneManager::Instance();
  ASSERT_TRUE(world.RunUntil(
      [&] { return std::dynamic_pointer_cast<game::RaceScene>(manager->currentScene) != nullptr; }, 10.0f));
  auto race = std::dynamic_pointer_cast<game::RaceScene>(manager->currentScene);
  const game::CourseData* next = game::DataManager::Instance().courseDataTable.GetNext(9);
  EXPECT_EQ(race->raceData.trackSceneName, next->sceneName);
  EXPECT_EQ(race->raceData.ghostUserId, 0);
  EXPECT_FALSE(race->raceData.isVS);
  EXPECT_NE(next->courseId, 10) << "one-way courses are skipped";
}

}  // namespace
