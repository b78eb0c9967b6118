#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/GameSceneManager.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/course/Stage.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/race/CourseSceneBuilder.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RacePauseView.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "game/services/Utility.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "sim/course/CourseFile.h"
#include "tests/integration/raceplay/RaceHarness.h"

namespace {

using game::Main;
using mowrace::test::RaceHarness;

constexpr int kSetupFrames = 1200;
constexpr int kLapFrames = 60 * 200;

bool Driving(RaceHarness& h) {
  return h.main() && h.main()->raceState == Main::RaceState::Driving;
}

// The count-down shows its five announcements in order, one a second, and releases the mower at "Go!".
TEST(RaceFlow, CountDownAnnouncesAndReleasesTheMower) {
  RaceHarness h;
  h.Start("Track0001");
  ASSERT_TRUE(h.RunUntil([&] { return h.controller() && h.controller()->setupFinished(); }, kSetupFrames));
  game::RaceView* view = h.controller()->raceView.get();
  ASSERT_NE(view, nullptr);
  std::vector<std::string> seen;
  bool stoppedBeforeGo = true;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        const std::string& t = view->startText->text();
        if (view->startText->gameObject()->activeInHierarchy() && !t.empty() &&
            (seen.empty() || seen.back() != t))
          seen.push_back(t);
        if (t != "Go!" && !h.mower()->isStop) stoppedBeforeGo = false;
        return Driving(h);
      },
      6 * 60));
  EXPECT_EQ(seen, (std::vector<std::string>{"Ready?", "3", "2", "1", "Go!"}));
  EXPECT_TRUE(stoppedBeforeGo);
  EXPECT_FALSE(h.mower()->isStop);
  EXPECT_TRUE(h.main()->playing);
  EXPECT_TRUE(view->canvasGroup->interactable);
}

// A full three-lap race: each lap has its own record, the result is their sum (not the running clock,
// which keeps counting through the goal), and it is stored under the track's keys.
// Every race that is set up is reported once in the analytics log of the player's profile, with its
// course (the race once reported nothing).
TEST(RaceFlow, ARaceIsReportedInTheAnalyticsLog) {
  RaceHarness h;
  h.Start("Track0002");
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
  std::ifstream log(h.profile() / platform::JsonLinesAnalytics::kFileName);
  ASSERT_TRUE(log) << "no analytics log in " << h.profile();
  int reported = 0;
  for (std::string line; std::getline(log, line);) {
    const nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
    ASSERT_TRUE(event.is_object()) << line;
    if (event.value("event", "") != "runTimeAttack") continue;
    ++reported;
    EXPECT_EQ(event["parameters"], nlohmann::json({{"courseId", 2}})) << line;
  }
  EXPECT_EQ(reported, 1);
}

TEST(RaceFlow, ThreeLapRaceStoresTheSumOfItsLaps) {
  RaceHarness h;
  h.Start("Track0001");
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
  h.EngageAutopilot();
  ASSERT_TRUE(h.RunUntil([&] { return h.controller()->endStarted(); }, kLapFrames));
  ASSERT_TRUE(h.RunThroughResult([&] { return h.controller()->endFinished(); }, 15 * 60));
  const Main& m = *h.main();
  const float sum = m.lapRecords[0] + m.lapRecords[1] + m.lapRecords[2];
  for (float lap : m.lapRecords) EXPECT_GT(lap, 5.0f);
  EXPECT_GT(m.totalTime, sum + 1.0f);
  EXPECT_FLOAT_EQ(game::GamePlayerPrefs::GetFloat("BestTrack0001", -1.0f), sum);
  EXPECT_EQ(game::GamePlayerPrefs::GetString("CurrentTrack0001", ""), game::Utility::GetTimeString(sum));
  EXPECT_EQ(m.raceState, Main::RaceState::Goal);
  EXPECT_EQ(h.controller()->endCount(), 1);
  // The result came up and was closed; the ranking follows, or is named missing in a build without it.
  const std::vector<std::string>& missing = h.controller()->missingViews();
  EXPECT_EQ(std::count(missing.begin(), missing.end(), "resultView"), 0);
  EXPECT_TRUE(game::UIViewManager::Instance().GetView("rankingView") != nullptr ||
              std::count(missing.begin(), missing.end(), "rankingView") == 1);
}

// A one-way course is one lap from start to goal, and the slower second run keeps the first best time.
TEST(RaceFlow, OneWayCourseHasOneLap) {
  RaceHarness h;
  game::GamePlayerPrefs::SetFloat("BestTrack0010", 1.0f);
  h.Start("Track0010");
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
  EXPECT_EQ(h.main()->point->maxLap, 1);
  EXPECT_FALSE(h.controller()->raceView->time->activeSelf());
  EXPECT_TRUE(h.controller()->raceView->lap1Time->activeSelf());
  h.EngageAutopilot();
  ASSERT_TRUE(h.RunThroughResult([&] { return h.controller()->endFinished(); }, kLapFrames));
  const Main& m = *h.main();
  EXPECT_GT(m.lapRecords[0], 5.0f);
  EXPECT_EQ(m.lapRecords[1], 0.0f);
  EXPECT_EQ(m.lapRecords[2], 0.0f);
  EXPECT_FLOAT_EQ(game::GamePlayerPrefs::GetFloat("BestTrack0010", -1.0f), 1.0f);
  EXPECT_EQ(game::GamePlayerPrefs::GetString("CurrentTrack0010", ""),
            game::Utility::GetTimeString(m.lapRecords[0]));
  // The event screen follows, or is named missing in a build without it.
  const std::vector<std::string>& missing = h.controller()->missingViews();
  EXPECT_TRUE(game::UIViewManager::Instance().GetView("eventView") != nullptr ||
              std::count(missing.begin(), missing.end(), "eventView") == 1);
}

// Pause stops game time; resume, retry and exit each bring it back.
class PauseExit : public ::testing::TestWithParam<const char*> {};

TEST_P(PauseExit, RestoresTheTimeScale) {
  RaceHarness h;
  bool left = false;
  game::RaceScene::onLeave = [&] { left = true; };
  h.Start("Track0001");
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h) && h.scene() != nullptr; }, kSetupFrames));
  auto scene = h.scene();
  h.controller()->raceView->Pause();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  game::RacePauseView* pause = scene->pauseView.get();
  ASSERT_NE(pause, nullptr);
  const float frozen = h.main()->totalTime;
  for (int i = 0; i < 30; ++i) h.Frame();
  EXPECT_EQ(h.main()->totalTime, frozen);
  const std::string exit = GetParam();
  if (exit == "resume") scene->Resume();
  if (exit == "retry") scene->Retry();
  if (exit == "exit") scene->Exit();
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  if (exit == "exit") {
    // Back to the course list, or, in a build without one, to whoever started the race.
    EXPECT_TRUE(left || h.RunUntil(
                            [] {
                              auto* m = game::GameSceneManager::Instance();
                              return m->ready() && m->currentScene &&
                                     m->currentScene->sceneType == game::SceneType::Course;
                            },
                            600));
  }
  if (exit == "resume") {
    EXPECT_FALSE(scene->pauseView);
    h.Frame();
    EXPECT_GT(h.main()->totalTime, frozen);
  }
  game::RaceScene::onLeave = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Exits, PauseExit, ::testing::Values("resume", "retry", "exit"));

// Retry leaves through the scene manager and loads the course again from scratch with the same race.
TEST(RaceFlow, RetryReloadsTheCourse) {
  RaceHarness h;
  h.Start("Track0001");
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h) && h.scene() != nullptr; }, kSetupFrames));
  ASSERT_TRUE(h.RunUntil([&] { return h.main()->score > 5; }, 600));
  auto first = h.scene();
  game::Main* firstMain = h.main();
  first->Pause();
  first->Retry();
  ASSERT_TRUE(h.RunUntil([&] { return h.scene() != nullptr && h.scene() != first; }, kSetupFrames));
  EXPECT_NE(h.main(), firstMain);
  EXPECT_EQ(h.scene()->raceData.trackSceneName, "Track0001");
  EXPECT_EQ(h.main()->score, 0);
  EXPECT_EQ(h.main()->scoreMax, h.main()->stage->grassCount);
  EXPECT_EQ(engine::SceneManager::sceneCount(), 2);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// Cut-all courses built from text, so the edge cases are exact: the last patch and the last second go
// in the same frame, or there is no grass at all.
game::CourseData CutAllCourse() {
  game::CourseData c;
  c.courseId = 900;
  c.sceneName = "TrackCutTest";
  c.postion = {2.5f, 0.0f, 1.5f};
  c.rotation = {0.0f, 90.0f, 0.0f};
  c.uiType = 1;
  return c;
}

std::string CutAllText(const std::string& middleRow) {
  return "type CutAll\nsize 1\npoint0 0 0 1 1\npoint1 2 0 3 1\npoint2 4 0 5 1\ngoal 6 0 7 1\ngrid 8 3\n"
         "________\n" +
         middleRow + "\n________\n";
}

TEST(RaceFlow, CutAllEndsOnceWhenGrassAndTimeRunOutTogether) {
  RaceHarness h;
  static const game::CourseData course = CutAllCourse();
  RaceHarness::RegisterCourse("TrackCutGrass", CutAllText("___.____"));
  game::RaceData data;
  data.trackSceneName = "TrackCutGrass";
  data.courseData = &course;
  h.Start(data);
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
  Main& m = *h.main();
  ASSERT_EQ(m.scoreMax, 1);
  m.time = 0.5f * RaceHarness::kFrame;
  m.score = m.scoreMax;
  // Ten seconds on, or until the race has handed over to the next screen (the race controller then goes).
  int ends = 0;
  bool checked = false;
  for (int i = 0; i < 10 * 60; ++i) {
    h.Frame();
    game::Main* c = h.controller();
    if (c == nullptr) break;
    ends = c->endCount();
    if (c->endStarted() && !checked) {
      EXPECT_EQ(c->time, 0.0f);
      EXPECT_FALSE(c->playing);
      checked = true;
    }
  }
  EXPECT_TRUE(checked);
  EXPECT_EQ(ends, 1);
  // Cut-all keeps no record.
  EXPECT_FALSE(game::GamePlayerPrefs::HasKey("BestTrackCutGrass"));
}

TEST(RaceFlow, CutAllWithoutGrassEndsAtOnceWithAnEmptyResult) {
  RaceHarness h;
  static const game::CourseData course = CutAllCourse();
  RaceHarness::RegisterCourse("TrackCutEmpty", CutAllText("________"));
  game::RaceData data;
  data.trackSceneName = "TrackCutEmpty";
  data.courseData = &course;
  h.Start(data);
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
  h.Frame();
  EXPECT_TRUE(h.controller()->endStarted());
  ASSERT_TRUE(h.RunUntil([&] { return h.controller()->raceView->resultText()->text().starts_with("Result"); },
                         3 * 60));
  EXPECT_EQ(h.controller()->raceView->resultText()->text(), "Result : 0/0");
  // The mower of a cut-all race is a complete mower: it has its data and drives.
  EXPECT_GT(h.mower()->lawnMowerData.SPEED_MAX, 0.0f);
}

}  // namespace
