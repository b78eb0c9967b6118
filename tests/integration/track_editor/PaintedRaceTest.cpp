// A course painted in the editor and saved, raced through the game's own race scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/data/CourseData.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/race/Main.h"
#include "game/race/Point.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "tests/integration/raceplay/RaceHarness.h"
#include "tests/support/TestPaths.h"

namespace {

using game::track_editor::DrawCategory;
using game::track_editor::DrawPanel;
using Category = DrawCategory::Category;
using mowrace::test::RaceHarness;

// Both corners are included, so 0 to 31 paints 32 columns. Painting goes cell by cell through each
// cell's corner point, and a later fill replaces what an earlier one put there.
void Fill(DrawPanel& panel, int c0, int r0, int c1, int r1, Category kind) {
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) panel.Paint(panel.CornerOf(c, r), kind, DrawCategory::SwatchColour(kind));
  }
}

TEST(PaintedCourseRace, ASavedCourseIsRacedToTheGoalInTheRaceScene) {
  DrawPanel panel(10, 32, 24);
  panel.Start();
  Fill(panel, 0, 0, 31, 23, Category::Fence);
  Fill(panel, 1, 1, 30, 22, Category::Field);
  Fill(panel, 9, 8, 22, 15, Category::Fence);
  Fill(panel, 14, 17, 19, 18, Category::SpeedUp);
  Fill(panel, 15, 1, 16, 7, Category::StartLine);
  const auto dir = mowrace::test::MakeTempDir("painted_race");
  game::track_editor::SaveCourse(dir / "painted.course",
                                 game::track_editor::ToCourse(panel, {}, (dir / "painted.course").string()));
  const game::CourseFile course = game::track_editor::OpenCourse(dir / "painted.course");
  std::filesystem::remove_all(dir);

  RaceHarness h;
  game::GamePlayerPrefs::SetUploadOption(0);
  RaceHarness::RegisterCourse("TrackPainted", game::track_editor::WriteCourseText(course));
  static const game::CourseData record = game::track_editor::StartRecord(course, "TrackPainted", 9901);
  game::RaceData race;
  race.trackSceneName = "TrackPainted";
  race.courseData = &record;
  h.Start(race);
  ASSERT_TRUE(
      h.RunUntil([&] { return h.main() && h.main()->raceState == game::Main::RaceState::Driving; }, 1500));
  h.EngageAutopilot();
  ASSERT_TRUE(h.RunUntil([&] { return h.controller()->endStarted(); }, 60 * 240));
  EXPECT_TRUE(h.main()->point->passedGoal);
  for (float lap : h.main()->lapRecords) EXPECT_GT(lap, 1.0f);
  h.DisengageAutopilot();
}

}  // namespace
