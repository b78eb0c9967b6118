#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/BackgroundView.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/LoadingView.h"
#include "game/core/SceneFactory.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/Constants.h"
#include "game/data/DataManager.h"
#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/Main.h"
#include "game/race/RaceReward.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "game/screens/result/ResultView.h"
#include "game/services/Utility.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using mowrace::test::RaceHarness;

// The course list or home of this test: a scene that only says it was entered.
class StandInScene : public game::BaseScene {
 public:
  explicit StandInScene(game::SceneType type) : BaseScene(type) {}
};

bool Current(game::SceneType type) {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager != nullptr && manager->ready() && manager->currentScene != nullptr &&
         manager->currentScene->sceneType == type;
}

void RegisterStandIns() {
  for (game::SceneType type : {game::SceneType::Course, game::SceneType::Home})
    game::SceneFactory::Register(type, [type] { return std::make_shared<StandInScene>(type); });
}

bool Driving(RaceHarness& h) {
  return h.main() != nullptr && h.main()->playing;
}

// A race driven by the autopilot through to its goal: the result comes up over a flat background, pays
// the course's reward (and the missions the run cleared), and its close leads on to the follow-up
// screen, or, in a build without it, straight back to the scene the race came from.
TEST(RaceToResult, AFinishedRaceReachesTheResultItsCoinsAndThenTheSceneAfterIt) {
  struct Case {
    const char* track;
    const char* followUp;
    game::SceneType back;
  } cases[] = {{"Track0001", "rankingView", game::SceneType::Course},
               {"Track0010", "eventView", game::SceneType::Home}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    RaceHarness h;
    h.Start(c.track);
    RegisterStandIns();
    game::GamePlayerPrefs::FinishReview();
    ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, 1200));
    h.EngageAutopilot();
    game::UIViewManager& views = game::UIViewManager::Instance();
    ASSERT_TRUE(h.RunUntil([&] { return views.GetView("resultView") != nullptr; }, 60 * 200));
    auto* background = dynamic_cast<game::BackgroundView*>(views.GetView("backgroundView"));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->canvas()->sortingOrder, 5001);
    auto* result = dynamic_cast<game::ResultView*>(views.GetView("resultView"));
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->canvas()->sortingOrder, 5100);
    const game::CourseData* course = game::DataManager::Instance().courseDataTable.GetByTrackName(c.track);
    EXPECT_EQ(result->courseData.courseId, course->courseId);
    EXPECT_EQ(game::RaceReward::Owed(), game::Utility::GetRaceRewardCoin(course->grade))
        << "owed from the race's save until the result pays it";

    int missionCoins = 0;
    for (int id : game::GameDataManager::Instance().clearedMissionJust)
      missionCoins += game::DataManager::Instance().MasterMissionCollection()->Get(id)->reward;
    h.DisengageAutopilot();
    ASSERT_TRUE(h.RunThroughResult([&] { return views.GetView("resultView") == nullptr; }, 60 * 30));
    EXPECT_EQ(game::GamePlayerPrefs::GetCoin(),
              game::Constants::INIT_COIN + game::Utility::GetRaceRewardCoin(course->grade) + missionCoins);
    EXPECT_EQ(game::RaceReward::Owed(), 0);

    // The follow-up screen, when this build has it; otherwise the race goes back by itself.
    ASSERT_TRUE(h.RunUntil(
        [&] {
          return dynamic_cast<game::IAfterRaceScreen*>(views.GetView(c.followUp)) != nullptr ||
                 Current(c.back);
        },
        60 * 10));
    if (Current(c.back)) {
      EXPECT_EQ(engine::Time::timeScale(), 1.0f);
      game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
      ASSERT_NE(menu, nullptr);
      EXPECT_EQ(menu->coinValue->text(), std::to_string(game::GamePlayerPrefs::GetCoin()))
          << "refreshed on the way out";
      EXPECT_FALSE(game::GameSceneManager::Instance()->loadingView()->isShown());
    }
    game::SceneFactory::Clear();
  }
}

// Quitting from the pause dialog goes back to the course list, and to home after a one-way course, with
// the time running again; a build with neither leaves it to whoever started the race.
TEST(RaceToResult, QuitRaceGoesBackToTheSceneTheRaceCameFrom) {
  struct Case {
    const char* track;
    bool registered;
    game::SceneType back;
  } cases[] = {{"Track0001", true, game::SceneType::Course},
               {"Track0010", true, game::SceneType::Home},
               {"Track0001", false, game::SceneType::Race}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.track) + (c.registered ? "" : ", nothing registered"));
    RaceHarness h;
    h.Start(c.track);
    game::SceneFactory::Clear();
    if (c.registered) RegisterStandIns();
    bool left = false;
    game::RaceScene::onLeave = [&] { left = true; };
    ASSERT_TRUE(h.RunUntil([&] { return Driving(h) && h.scene() != nullptr; }, 1200));
    h.main()->raceView->Pause();
    h.scene()->Exit();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    if (c.registered) {
      EXPECT_TRUE(h.RunUntil([&] { return Current(c.back); }, 60 * 5));
      EXPECT_FALSE(left);
    } else {
      EXPECT_TRUE(left);
    }
    game::RaceScene::onLeave = nullptr;
    game::SceneFactory::Clear();
  }
}

}  // namespace
