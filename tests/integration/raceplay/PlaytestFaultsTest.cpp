// Faults a first playtest found in the race, each driven through the game's own race path.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Resources.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/ghost/ReplayMower.h"
#include "game/looks/CourseLook.h"
#include "game/mower/LawnMower.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/race/RaceView.h"
#include "game/services/Utility.h"
#include "sim/course/CourseFile.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/TestPaths.h"

namespace {

using game::Main;
using mowrace::test::RaceHarness;

constexpr int kSetupFrames = 1200;

bool Driving(RaceHarness& h) {
  return h.main() && h.main()->raceState == Main::RaceState::Driving;
}

bool GhostShown(RaceHarness& h) {
  game::ReplayMower* ghost = h.ghost();
  return ghost != nullptr && ghost->gameObject()->activeInHierarchy();
}

// A small loop of grass, with the course type given; the race table knows nothing of it.
std::string SmallCourse(const char* type) {
  std::string text = std::string("type ") + type +
                     "\nsize 1\npoint0 1 5 3 7\npoint1 5 5 7 7\npoint2 5 1 7 3\ngoal 1 1 3 3\ngrid 9 9\n";
  for (int z = 0; z < 9; ++z) text += std::string(9, '.') + "\n";
  return text;
}

game::RaceData SmallRace(const std::string& scene, const char* type) {
  RaceHarness::RegisterCourse(scene, SmallCourse(type));
  static std::vector<std::unique_ptr<game::CourseData>> courses;
  auto course = std::make_unique<game::CourseData>();
  course->courseId = 800 + static_cast<int>(courses.size());
  course->sceneName = scene;
  course->postion = {2.0f, 0.0f, 2.0f};
  course->rotation = {0.0f, 0.0f, 0.0f};
  course->uiType = 1;
  game::RaceData data;
  data.trackSceneName = scene;
  data.courseData = course.get();
  courses.push_back(std::move(course));
  return data;
}

// Drives for `frames`, then stages the goal as the checkpoints would, and lets the end run to its end.
void DriveAndFinish(RaceHarness& h, int frames) {
  for (int i = 0; i < frames; ++i) h.Frame();
  Main& m = *h.main();
  m.OnPass(0);
  m.OnPass(1);
  m.OnPass(2);
  m.point->passedGoal = true;
  ASSERT_TRUE(h.RunThroughResult([&] { return m.endFinished(); }, 20 * 60));
}

// No parked ghost: a course that races no ghost never shows one, and a ghost course shows it only with
// a run to play back.
TEST(PlaytestFaults, TheGhostIsHiddenWhenThereIsNoRunToShow) {
  struct Case {
    const char* type;
    const char* scene;
  };
  for (const Case c : {Case{"TimeAttack", "TrackNoGhostTA"}, Case{"TimeAttackGhost", "TrackNoGhostRun"},
                       Case{"CutAll", "TrackNoGhostCut"}}) {
    SCOPED_TRACE(c.type);
    RaceHarness h;
    h.Start(SmallRace(c.scene, c.type));
    ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
    for (int i = 0; i < 30; ++i) h.Frame();
    EXPECT_FALSE(GhostShown(h));
  }
}

// Every ordinary three-lap course records its run; a race only ever uploads its own run.
TEST(PlaytestFaults, EachRecordCarriesOnlyTheRunBeingSaved) {
  {
    RaceHarness h;
    // A ghost race with no new best: the recorder still holds that run afterwards.
    game::GamePlayerPrefs::SetFloat("BestTrackStaleA", 1.0f);
    h.Start(SmallRace("TrackStaleA", "TimeAttackGhost"));
    ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
    DriveAndFinish(h, 120);
    EXPECT_NE(h.main()->savedReplay().find("\"frame\""), std::string::npos);
    EXPECT_FLOAT_EQ(game::GamePlayerPrefs::GetFloat("BestTrackStaleA", 0.0f), 1.0f);
  }
  // The next race on a course that records nothing must not send the previous run.
  RaceHarness next;
  next.Start(SmallRace("TrackStaleB", "TimeAttack"));
  ASSERT_TRUE(next.RunUntil([&] { return Driving(next); }, kSetupFrames));
  DriveAndFinish(next, 60);
  EXPECT_EQ(next.main()->savedReplay(), "[]");
}

TEST(PlaytestFaults, OrdinaryThreeLapCoursesAreGhostCourses) {
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  for (int id : {1, 2, 3, 4, 5, 6, 7, 8, 9, 13, 14, 15, 16, 17, 18}) {
    const std::string scene = fmt::format("Track{:04d}", id);
    EXPECT_EQ(game::CourseFile::Load(scene).gameType, game::GameType::TimeAttackGhost) << scene;
  }
}

// Cut-all shows the time left counting down, and the speed.
TEST(PlaytestFaults, CutAllShowsTheTimeLeftAndTheSpeed) {
  RaceHarness h;
  h.Start("Track0012");
  ASSERT_TRUE(h.RunUntil([&] { return Driving(h); }, kSetupFrames));
  for (int i = 0; i < 3 * 60; ++i) h.Frame();
  game::RaceView* view = h.main()->raceView.get();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->lap1Time->activeInHierarchy());
  const std::string shown = view->lap1TotalText->text();
  EXPECT_EQ(shown, game::Utility::GetTimeString(h.main()->time));
  EXPECT_LT(h.main()->time, 118.0f);
  EXPECT_GT(h.main()->time, 110.0f);
  EXPECT_NE(view->velocityText->text(), "0 km/h");
}

// The start gate lies across the course at the goal zone, whatever the start heading says.
TEST(PlaytestFaults, TheGateLiesAcrossTheCourseAtItsZone) {
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  struct Case {
    const char* scene;
    float startYaw;
    bool alongX;
  };
  for (const Case c : {Case{"Track0011", 180.0f, true}, Case{"Track0001", 91.6f, true}}) {
    SCOPED_TRACE(c.scene);
    const game::CourseFile course = game::CourseFile::Load(c.scene);
    std::set<std::pair<int, int>> fences;
    for (int z = 0; z < course.height; ++z)
      for (int x = 0; x < course.width; ++x)
        if (course.CellAt(x, z) == game::CourseFile::FENCE) fences.insert({x, z});
    const glm::vec3 centre((course.goal.x0 + course.goal.x1 + 1) * 0.5f, 0.0f,
                           (course.goal.z0 + course.goal.z1 + 1) * 0.5f);
    EXPECT_EQ(game::CourseLook::TravelsAlongX(fences, course.width, course.height, centre, c.startYaw),
              c.alongX);
  }
}

}  // namespace
