#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/mower/TuningData.h"
#include "game/course/CourseFile.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "tests/support/TestPaths.h"

namespace {

// Every course the game ships, raced start to finish by the autopilot with the starting tuning. The
// bounds are the designed lap length: an ordinary lap in 20 to 40 seconds for a steady driver.
struct CourseCase {
  const char* track;
  float minLap;
  float maxLap;
};

const CourseCase kCourses[] = {
    {"Track0001", 15.0f, 40.0f}, {"Track0002", 15.0f, 40.0f}, {"Track0003", 15.0f, 40.0f},
    {"Track0004", 15.0f, 40.0f}, {"Track0005", 15.0f, 40.0f}, {"Track0006", 15.0f, 40.0f},
    {"Track0007", 15.0f, 45.0f}, {"Track0008", 15.0f, 45.0f}, {"Track0009", 15.0f, 45.0f},
    {"Track0010", 15.0f, 60.0f}, {"Track0011", 15.0f, 60.0f}, {"Track0012", 0.0f, 0.0f},
};

void PrintTo(const CourseCase& c, std::ostream* os) {
  *os << c.track;
}

class AutopilotCourses : public ::testing::TestWithParam<CourseCase> {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    game::DataManager::ResetInstance();
  }
  void TearDown() override { game::DataManager::ResetInstance(); }
  engine::Engine engine_;
};

TEST_P(AutopilotCourses, FinishesTheRace) {
  const CourseCase& c = GetParam();
  const game::AutopilotResult r = game::RunAutopilot(c.track);
  ASSERT_TRUE(r.loaded) << r.error;
  ASSERT_TRUE(r.finished) << r.error;
  if (r.cutAll) {
    // Cut-all ends when the grass is gone or the two minutes are up; the autopilot should mow most of it.
    EXPECT_GT(r.scoreMax, 0);
    EXPECT_GE(r.score * 10, r.scoreMax * 9) << r.score << "/" << r.scoreMax;
    EXPECT_LE(r.total, 120.0f + 0.05f);
    return;
  }
  float sum = 0.0f;
  for (int lap = 0; lap < r.laps; ++lap) {
    const float t = r.lapRecords[static_cast<size_t>(lap)];
    EXPECT_GE(t, c.minLap) << "lap " << lap + 1;
    EXPECT_LE(t, c.maxLap) << "lap " << lap + 1;
    sum += t;
  }
  for (int lap = r.laps; lap < 3; ++lap) EXPECT_EQ(r.lapRecords[static_cast<size_t>(lap)], 0.0f);
  EXPECT_FLOAT_EQ(r.total, sum);
  EXPECT_GT(r.score, 0);
}

INSTANTIATE_TEST_SUITE_P(Courses, AutopilotCourses, ::testing::ValuesIn(kCourses),
                         [](const auto& info) { return std::string(info.param.track); });

TEST(AutopilotCourseList, EveryCourseInTheTableIsRacedHere) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  std::set<std::string> raced;
  for (const CourseCase& c : kCourses) raced.insert(c.track);
  for (const auto& course : game::DataManager::Instance().courseDataTable.courseDataList)
    EXPECT_TRUE(raced.count(course.sceneName)) << course.sceneName << " has no autopilot run";
  game::DataManager::ResetInstance();
}

// Fixed steps and a seeded random source: the same course driven twice is the same race to the frame.
TEST(AutopilotDeterminism, TheSameRaceTwiceGivesTheSameTimes) {
  game::AutopilotResult first;
  game::AutopilotResult second;
  for (game::AutopilotResult* r : {&first, &second}) {
    engine::Engine engine;
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    game::DataManager::ResetInstance();
    *r = game::RunAutopilot("Track0001");
  }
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
  const float perFrame = fastest.GetBoostSpeedMax() * 2.0f * 0.02f;
  EXPECT_LT(perFrame, static_cast<float>(game::CourseFile::MIN_ZONE_CELLS));
  for (const auto& course : game::DataManager::Instance().courseDataTable.courseDataList) {
    const game::CourseFile file = game::CourseFile::Load(course.sceneName);
    for (const auto& z : {file.points[0], file.points[1], file.points[2], file.goal}) {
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
