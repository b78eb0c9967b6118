#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/race/Main.h"
#include "game/tools/autopilot/AutopilotRace.h"
#include "sim/course/CourseFile.h"
#include "tests/support/TestPaths.h"

namespace {

using game::CourseData;
using game::DataManager;
using game::Grade;
using GameType = game::GameType;

// Every course the game ships, raced start to finish by the autopilot with the starting tuning, with
// what it must come to. A lap of an ordinary course is designed for 20 to 40 seconds of steady driving,
// a one-way run for 30 to 60; a cut-all field is mown completely by the autopilot before time is up.
enum class Kind { Laps, OneWay, CutAll };

struct CourseCase {
  const char* track;
  Kind kind;
  float minLap = 0.0f;
  float maxLap = 0.0f;
  bool mowsEverything = true;  // cut-all: the autopilot clears the field
  int missions = 3;
};

constexpr CourseCase Laps(const char* track, float minLap = 20.0f, float maxLap = 40.0f) {
  return {track, Kind::Laps, minLap, maxLap};
}
constexpr CourseCase OneWay(const char* track, float minLap = 30.0f, float maxLap = 60.0f) {
  return {track, Kind::OneWay, minLap, maxLap};
}
constexpr CourseCase CutAll(const char* track, bool mowsEverything = true, int missions = 3) {
  return {track, Kind::CutAll, 0.0f, 0.0f, mowsEverything, missions};
}

// The first courses were laid out before the lap bounds were set; their files stay as they are because
// stored best times and rankings refer to them, so they keep the bounds they were built to.
const CourseCase kCourses[] = {
    Laps("Track0001"),
    Laps("Track0002"),
    Laps("Track0003"),
    Laps("Track0013"),
    Laps("Track0014"),
    Laps("Track0004"),
    Laps("Track0005"),
    Laps("Track0006"),
    Laps("Track0015"),
    Laps("Track0016"),
    // First laps of 43.6 s and 41.2 s: the narrow Gold courses of the first set.
    Laps("Track0007", 20.0f, 45.0f),
    Laps("Track0008", 20.0f, 45.0f),
    Laps("Track0009"),
    Laps("Track0017"),
    Laps("Track0018"),
    // A 27.5 s dash.
    OneWay("Track0010", 25.0f, 60.0f),
    OneWay("Track0011"),
    OneWay("Track0019"),
    CutAll("Track0012"),
    CutAll("Track0020"),
};

void PrintTo(const CourseCase& c, std::ostream* os) {
  *os << c.track;
}

void ExpectText(const std::string& key, const std::string& course) {
  const auto& texts = DataManager::Instance().MasterTextCollection()->masterDictionary;
  auto found = texts.find(key);
  ASSERT_NE(found, texts.end()) << course << ": no text " << key;
  EXPECT_FALSE(found->second->english.empty()) << course << ": " << key << " has no English";
  EXPECT_FALSE(found->second->japanese.empty()) << course << ": " << key << " has no Japanese";
  EXPECT_NE(found->second->english, key) << course;
}

class CourseTable : public ::testing::TestWithParam<CourseCase> {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    DataManager::ResetInstance();
    DataManager::Instance().Load();
  }
  void TearDown() override { DataManager::ResetInstance(); }
  engine::Engine engine_;
};

TEST_P(CourseTable, LoadsIsRacedWithinItsBoundsAndHasItsMissionsAndNames) {
  const CourseCase& c = GetParam();
  DataManager& data = DataManager::Instance();
  const CourseData* course = data.courseDataTable.GetByTrackName(c.track);
  ASSERT_NE(course, nullptr) << c.track << " is not in the course table";
  const game::CourseFile file = game::CourseFile::Load(c.track);
  EXPECT_EQ(file.width, static_cast<int>(file.rows.front().size()));

  // The kind of race agrees between the course file and its table row.
  switch (c.kind) {
    case Kind::Laps:
      EXPECT_NE(file.gameType, GameType::CutAll);
      EXPECT_EQ(course->raceType, CourseData::RACE_TYPE_NORMAL);
      EXPECT_TRUE(course->grade == Grade::Bronze || course->grade == Grade::Silver ||
                  course->grade == Grade::Gold)
          << static_cast<int>(course->grade);
      break;
    case Kind::OneWay:
      EXPECT_NE(file.gameType, GameType::CutAll);
      EXPECT_EQ(course->raceType, CourseData::RACE_TYPE_ONE_WAY);
      EXPECT_EQ(course->grade, Grade::Event);
      break;
    case Kind::CutAll:
      EXPECT_EQ(file.gameType, GameType::CutAll);
      EXPECT_EQ(course->raceType, CourseData::RACE_TYPE_ONE_WAY);
      EXPECT_EQ(course->grade, Grade::Event);
      break;
  }

  const game::AutopilotResult r = game::RunAutopilot(c.track);
  ASSERT_TRUE(r.loaded) << r.error;
  ASSERT_TRUE(r.finished) << r.error;
  ASSERT_EQ(r.cutAll, c.kind == Kind::CutAll);
  float raceTime = r.total;
  if (r.cutAll) {
    EXPECT_GT(r.scoreMax, 0);
    EXPECT_LE(r.total, 120.0f + 0.05f);
    if (c.mowsEverything) {
      EXPECT_EQ(r.score, r.scoreMax) << "time ran out";
    } else {
      EXPECT_GE(r.score * 10, r.scoreMax * 9) << r.score << "/" << r.scoreMax;
    }
  } else {
    ASSERT_EQ(r.laps, c.kind == Kind::OneWay ? 1 : 3);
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

  // Three missions from the autopilot's time: the easiest one it clears itself, the hardest needs a
  // better drive than its, none far from it; each harder than the last and paying more.
  const std::vector<const game::MasterMission*> missions =
      data.MasterMissionCollection()->GetByGroupId(course->courseId);
  ASSERT_EQ(static_cast<int>(missions.size()), c.missions);
  if (c.missions > 0) {
    EXPECT_GE(static_cast<float>(missions.front()->time), raceTime);
    EXPECT_LT(static_cast<float>(missions.back()->time), raceTime);
    EXPECT_LE(static_cast<float>(missions.front()->time), raceTime * 1.15f);
    EXPECT_GE(static_cast<float>(missions.back()->time), raceTime * 0.85f);
    if (r.cutAll) EXPECT_LT(missions.front()->time, 120);
  }
  for (size_t i = 1; i < missions.size(); ++i) {
    EXPECT_LT(missions[i]->time, missions[i - 1]->time) << "mission " << missions[i]->id;
    EXPECT_GT(missions[i]->reward, missions[i - 1]->reward) << "mission " << missions[i]->id;
  }

  ExpectText(course->courseName, c.track);
  ExpectText(course->courseDestription, c.track);
}

INSTANTIATE_TEST_SUITE_P(Courses, CourseTable, ::testing::ValuesIn(kCourses),
                         [](const auto& info) { return std::string(info.param.track); });

// The table above covers the whole course table, and the game has the courses it promises: five
// ordinary courses of each grade, three one-way runs and two cut-all fields, each named apart.
TEST(CourseTableContents, EveryCourseIsRacedAboveAndTheSetIsComplete) {
  engine::Engine engine;
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  DataManager::ResetInstance();
  DataManager& data = DataManager::Instance();
  data.Load();
  std::set<std::string> raced;
  for (const CourseCase& c : kCourses) EXPECT_TRUE(raced.insert(c.track).second) << c.track << " twice";
  std::set<std::string> listed;
  std::map<Grade, int> ordinary;
  int oneWay = 0;
  int cutAll = 0;
  std::set<std::string> english;
  std::set<std::string> japanese;
  for (const CourseData& course : data.courseDataTable.courseDataList) {
    listed.insert(course.sceneName);
    EXPECT_TRUE(raced.count(course.sceneName)) << course.sceneName << " has no autopilot run";
    const game::CourseFile file = game::CourseFile::Load(course.sceneName);
    if (file.gameType == GameType::CutAll) {
      cutAll += 1;
    } else if (course.raceType == CourseData::RACE_TYPE_ONE_WAY) {
      oneWay += 1;
    } else {
      ordinary[course.grade] += 1;
    }
    const auto& texts = data.MasterTextCollection()->masterDictionary;
    if (texts.count(course.courseName)) {
      EXPECT_TRUE(english.insert(texts.at(course.courseName)->english).second) << course.sceneName;
      EXPECT_TRUE(japanese.insert(texts.at(course.courseName)->japanese).second) << course.sceneName;
    }
  }
  for (const std::string& track : raced)
    EXPECT_TRUE(listed.count(track)) << track << " is not in the course table";
  EXPECT_GE(ordinary[Grade::Bronze], 5);
  EXPECT_GE(ordinary[Grade::Silver], 5);
  EXPECT_GE(ordinary[Grade::Gold], 5);
  EXPECT_GE(oneWay, 3);
  EXPECT_GE(cutAll, 2);
  DataManager::ResetInstance();
}

}  // namespace
