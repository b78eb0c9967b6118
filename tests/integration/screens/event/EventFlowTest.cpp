#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/LocalDateTime.h"
#include "game/data/MasterEventCollection.h"
#include "game/data/TipsGroup.h"
#include "game/events/DeepLinkEvent.h"
#include "game/race/Main.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"
#include "game/screens/event/EventView.h"
#include "game/screens/home/HomeScene.h"
#include "game/screens/tips/TipsView.h"
#include "game/services/Utility.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/integration/screens/event/EventWorld.h"
#include "tests/integration/screens/home/HomeHarness.h"

namespace {

using game::EventView;
using mowrace::test::HomeHarness;
using mowrace::test::RaceHarness;

// Home as the race's way back: a scene that only says it was entered.
class StandInHome : public game::BaseScene {
 public:
  StandInHome() : BaseScene(game::SceneType::Home) {}
};

bool Current(game::SceneType type) {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager != nullptr && manager->ready() && manager->currentScene != nullptr &&
         manager->currentScene->sceneType == type;
}

game::TipsView* TipsShown() {
  return dynamic_cast<game::TipsView*>(game::UIViewManager::Instance().GetView("tipsView"));
}

EventView* OpenEventView() {
  return dynamic_cast<EventView*>(game::UIViewManager::Instance().GetView("eventView"));
}

// A one-way course driven to its goal: after the result the race opens the event screen in its after-race
// form (paging waits for the page, the first-race tips are queued for the race kind); its try button
// starts a new race on the same course, and, on the next run's screen, close goes home.
TEST(EventFlow, AOneWayRaceEndsOnTheEventScreenWhichRacesAgainAndGoesHome) {
  RaceHarness h;
  h.Start("Track0010");
  game::SceneFactory::Register(game::SceneType::Home, [] { return std::make_shared<StandInHome>(); });
  game::GamePlayerPrefs::FinishReview();
  ASSERT_TRUE(h.RunUntil([&] { return h.main() != nullptr && h.main()->playing; }, 1200));
  h.EngageAutopilot();
  ASSERT_TRUE(h.RunThroughResult([&] { return OpenEventView() != nullptr; }, 60 * 240));
  h.DisengageAutopilot();
  EventView* view = OpenEventView();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->afterRace);
  EXPECT_EQ(view->courseData.courseId, 10);
  ASSERT_TRUE(h.RunUntil([&] { return view->repliesReceived >= view->requestsSent; }, 60 * 30));
  EXPECT_TRUE(view->canShare) << "the race stored its best time";
  EXPECT_EQ(view->currentRecord->text(),
            game::Utility::GetTimeString(game::GamePlayerPrefs::GetFloat("BestTrack0010", 0.0f)));
  EXPECT_EQ(view->tryButton->gameObject()->activeSelf(), view->CanTry());
  // The first race's tips come up over the screen; the player pages through them.
  ASSERT_TRUE(h.RunUntil([] { return TipsShown() != nullptr; }, 60 * 5));
  EXPECT_TRUE(game::GamePlayerPrefs::IsSawTutorialTips(static_cast<int>(game::TipsGroup::Tips_0010)));
  for (int i = 0; i < 20 && TipsShown() != nullptr; ++i) {
    TipsShown()->Next();
    h.RunUntil([] { return false; }, 5);
  }
  EXPECT_EQ(TipsShown(), nullptr);
  EXPECT_EQ(game::GameEventManager::Instance().Count(), 0u);

  if (view->CanTry()) {
    std::weak_ptr<game::BaseScene> first = game::GameSceneManager::Instance()->currentScene;
    view->GoTry();
    ASSERT_TRUE(h.RunUntil(
        [&] {
          auto scene = game::GameSceneManager::Instance()->currentScene;
          return Current(game::SceneType::Race) && scene != first.lock();
        },
        60 * 20));
    ASSERT_TRUE(h.RunUntil([&] { return h.main() != nullptr && h.main()->playing; }, 1200));
    EXPECT_EQ(h.main()->raceData.trackSceneName, "Track0010");
    EXPECT_EQ(h.main()->raceData.ghostUserId, 0);
    EXPECT_FALSE(h.main()->raceData.isVS);
    EXPECT_EQ(OpenEventView(), nullptr) << "the scene change took the screen away";
    h.EngageAutopilot();
    ASSERT_TRUE(h.RunThroughResult([&] { return OpenEventView() != nullptr; }, 60 * 240));
    h.DisengageAutopilot();
    view = OpenEventView();
    ASSERT_NE(view, nullptr);
  }
  view->Close();
  EXPECT_TRUE(h.RunUntil([&] { return Current(game::SceneType::Home); }, 60 * 10));
  EXPECT_EQ(OpenEventView(), nullptr);
  // Home is the home screens' own again for the tests that follow.
  game::SceneFactory::Register(game::SceneType::Home, [] { return std::make_shared<game::HomeScene>(); });
}

// The global menu's event button shows on home only while a stored event is open, and opens the screen on
// the course of the open event stored last (which becomes the chosen course); it once always opened
// event 1's.
TEST(EventFlow, TheGlobalMenusEventButtonOpensTheEventScreen) {
  struct Case {
    const char* name;
    const char* today;
    std::vector<int> stored;
    int course;  // the event course the button opens; 0: no button
  } cases[] = {{"none stored", "2027-01-04 09:00:00", {}, 0},
               {"event 2 only, before it opens", "2027-01-04 09:00:00", {2}, 0},
               {"event 1", "2027-01-04 09:00:00", {1}, 10},
               {"event 2 only, while it is open", "2027-05-01 09:00:00", {2}, 11},
               {"event 1, then event 2", "2027-05-01 09:00:00", {1, 2}, 11},
               {"event 1 after event 2 closed", "2027-08-01 09:00:00", {1, 2}, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mowrace::test::EventClock clock(*game::LocalDateTime::Parse(c.today));
    HomeHarness h;
    h.Boot([&] {
      game::GamePlayerPrefs::SetUploadOption(1);  // no upload question over home
      for (int id : c.stored) game::GamePlayerPrefs::OpenEvent(id);
    });
    game::GlobalMenuView* menu = h.menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->eventButton->gameObject()->activeSelf(), c.course != 0);
    if (c.course == 0) continue;
    h.Tap(menu->eventButton->gameObject());
    EventView* view = OpenEventView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->courseData.courseId, c.course);
    EXPECT_FALSE(view->afterRace);
    EXPECT_EQ(view->rankingTitle->text(),
              fmt::format(fmt::runtime(game::Localize("ranking_info_0003")),
                          game::Localize(fmt::format("course_name_{:04}", c.course))));
    ASSERT_NE(game::Utility::courseData, nullptr);
    EXPECT_EQ(game::Utility::courseData->courseId, c.course);
    EXPECT_TRUE(h.RunUntil([&] { return view->repliesReceived >= view->requestsSent; }, 60 * 30));
    h.Frames(70);
    h.Tap(view->closeButton->gameObject());
    EXPECT_EQ(OpenEventView(), nullptr);
    EXPECT_TRUE(Current(game::SceneType::Home)) << "closed from the menu, it stays on home";
  }
}

// An event link that comes in on home shows the garage's event button at once (it once showed only
// when home was entered again); its popup's OK opens that event's screen.
TEST(EventFlow, AnEventLinkShowsTheEventButtonAtOnce) {
  HomeHarness h;
  h.Boot([] { game::GamePlayerPrefs::SetUploadOption(1); });
  game::GlobalMenuView* menu = h.menu();
  ASSERT_NE(menu, nullptr);
  ASSERT_FALSE(menu->eventButton->gameObject()->activeSelf()) << "no event stored yet";
  auto link = std::make_shared<game::SchemeEvent>(game::GameEventSceneType::Home,
                                                  "mowrace://event?event_id=1", nullptr, nullptr);
  EXPECT_TRUE(menu->eventButton->gameObject()->activeSelf());
  game::GameEventManager::Instance().Add(link);
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
  h.Frames(3);
  EXPECT_TRUE(menu->eventButton->gameObject()->activeSelf());
  EXPECT_EQ(OpenEventView(), nullptr);
}

}  // namespace
