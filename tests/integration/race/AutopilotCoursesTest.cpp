#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "sim/course/CourseFile.h"
#include "sim/mower/TuningData.h"
#include "tests/support/TestPaths.h"

namespace {

// Fixed steps and a seeded random source: the same course driven twice is the same race to the frame.
TEST(AutopilotDeterminism, TheSameRaceTwiceGivesTheSameTimes) {
  game::AutopilotResult first;
  game::AutopilotResult second;
  for (game::AutopilotResult* r : {&first, &second}) {
    // A new engine and a reset data manager for each run, so the second race inherits nothing from
    // the first.
    engine::Engine engine;
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    game::DataManager::ResetInstance();
    *r = game::RunAutopilot("Track0001");
  }
  // Checked first, since two runs that both failed could hold equal results and pass the
  // comparisons below.
  ASSERT_TRUE(first.finished && second.finished);
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.lapRecords, second.lapRecords);
  EXPECT_EQ(first.score, second.score);
  game::DataManager::ResetInstance();
}

// No mower can jump a checkpoint between two frames: at the highest speed tuning, boosting, with two
// fixed steps falling in one 60 Hz frame, it still travels less than the shallowest zone allowed.
TEST(CourseZones, AreDeeperThanABoostingMowerTravelsInOneFrame) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  const auto& record = game::DataManager::Instance().lawnMowerDataTable.lawnMowerDataList.front();
  game::TuningData fastest;
  fastest.Init(record, game::TuningLevels{4, 0, 1});
  // Two steps of 0.02 s each: a speed of 50 would give 50 * 2 * 0.02 = 2 units, compared directly
  // with a depth in cells.
  const float perFrame = fastest.GetBoostSpeedMax() * 2.0f * 0.02f;
  EXPECT_LT(perFrame, static_cast<float>(game::CourseFile::MIN_ZONE_CELLS));
  for (const auto& course : game::DataManager::Instance().courseDataTable.courseDataList) {
    const game::CourseFile file = game::CourseFile::Load(course.sceneName);
    for (const auto& z : {file.points[0], file.points[1], file.points[2], file.goal}) {
      // Both bounds belong to the zone, hence the + 1: x0 = 1 and x1 = 3 make three cells.
      EXPECT_GE(z.x1 - z.x0 + 1, game::CourseFile::MIN_ZONE_CELLS) << course.sceneName;
      EXPECT_GE(z.z1 - z.z0 + 1, game::CourseFile::MIN_ZONE_CELLS) << course.sceneName;
    }
  }
  game::DataManager::ResetInstance();
}

TEST(AutopilotRaceReport, PrintsLapsAndTotalInTheGameTimeFormat) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::DataManager::ResetInstance();
  std::ostringstream out;
  EXPECT_EQ(game::RunAutopilotRace("Track0010", out), 0) << out.str();
  const std::string text = out.str();
  EXPECT_NE(text.find("Lap 1: "), std::string::npos) << text;
  EXPECT_EQ(text.find("Lap 2: "), std::string::npos) << text;
  const auto total = text.find("Total: ");
  ASSERT_NE(total, std::string::npos) << text;
  // Skips the seven characters of "Total: " and takes a time shaped like 00:27:500. substr returns
  // fewer characters when the text ends early, so the size is asserted before indexing.
  const std::string time = text.substr(total + 7, 9);
  ASSERT_EQ(time.size(), 9u);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(time[0])) && time[2] == ':' && time[5] == ':') << time;
  game::DataManager::ResetInstance();
}

TEST(AutopilotRaceReport, UnknownTrackIsAFailure) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::DataManager::ResetInstance();
  std::ostringstream out;
  EXPECT_NE(game::RunAutopilotRace("Track9999", out), 0);
  EXPECT_NE(out.str().find("Track9999"), std::string::npos) << out.str();
  game::DataManager::ResetInstance();
}

}  // namespace
