#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "game/data/CourseDataTable.h"
#include "game/data/GradeDataTable.h"
#include "game/data/LawnMowerDataTable.h"
#include "game/data/TipsDataTable.h"
#include "sim/base/DataError.h"

namespace {

using namespace game;

// Doubled braces are fmt escapes for literal ones, and {0:04} pads the id to four digits, so id 3
// yields sceneName "Track0003". The keys "courseDestription" and "postion" must keep this
// spelling, because the loader reads them under these names. Other tests search this text for
// exact fragments, so its spacing matters too.
std::string CourseJson(int id, int raceType, int grade = 100) {
  return fmt::format(
      R"({{"grade": {2}, "courseName": "course_name_{0:04}", "courseId": {0}, "sceneName": "Track{0:04}",
    "courseDestription": "course_desc_{0:04}", "imagePath": "course_{0:04}", "postion": [0, 0, -4],
    "vsPosition": [[-1, 0, -4], [1, 0, -4]], "rotation": [0, 90, 0], "uiType": 0, "raceType": {1}}})",
      id, raceType, grade);
}

// Courses as (id, raceType) in table order.
CourseDataTable Courses(const std::vector<std::pair<int, int>>& courses) {
  std::string list;
  // The comma goes in front of every record but the first, so an empty vector still gives the
  // valid document {"courseDataList": []}.
  for (const auto& [id, raceType] : courses) list += (list.empty() ? "" : ",") + CourseJson(id, raceType);
  CourseDataTable table = CourseDataTable::LoadFromJson(R"({"courseDataList": [)" + list + "]}");
  // The id dictionary holds addresses of elements in courseDataList, as
  // ACourseRecordIsReadCompletely checks, so those addresses have to stay valid when the table is
  // returned by value.
  table.Init();
  return table;
}

// Turns a null result into -1, an id no test course uses, so a missing course shows up as a failed
// comparison instead of a null dereference.
int IdOf(const CourseData* course) {
  return course ? course->courseId : -1;
}

TEST(CourseDataTableTest, TheNextCourseWrapsRoundAndSkipsOneWayCourses) {
  // 1 and 3 are ordinary; 2 and 4 are one-way.
  CourseDataTable table = Courses({{1, 0}, {2, 1}, {3, 0}, {4, 1}});
  // After 1 the walk meets one-way course 2 and moves on to 3; after 3 it skips 4 and wraps to 1.
  // The starting course may itself be one-way, as with 2 and 4. The unknown id 99 begins at index
  // 1, which is course 2, and so also ends at 3.
  const std::pair<int, int> cases[] = {{1, 3}, {3, 1}, {2, 3}, {4, 1}, {99, 3}};
  for (const auto& [from, next] : cases) EXPECT_EQ(IdOf(table.GetNext(from)), next) << "after " << from;
}

TEST(CourseDataTableTest, TheNextCourseOfSmallTables) {
  // The temporary table lives until the end of the full expression, and IdOf copies the id out
  // before then. With a single course, index 1 wraps to index 0, so an unknown id still finds 7,
  // and course 7 is its own successor.
  EXPECT_EQ(IdOf(Courses({{7, 0}}).GetNext(99)), 7);
  EXPECT_EQ(IdOf(Courses({{7, 0}}).GetNext(7)), 7);
  // An unknown id starts the walk at index 1, so the first course comes last.
  EXPECT_EQ(IdOf(Courses({{1, 0}, {2, 0}, {3, 0}}).GetNext(99)), 2);
  // With nothing eligible, in an empty table or one holding just one-way courses, the walk has to
  // end after a round and give null instead of circling on.
  EXPECT_EQ(Courses({}).GetNext(1), nullptr);
  EXPECT_EQ(Courses({{1, 1}, {2, 1}}).GetNext(1), nullptr);
}

TEST(CourseDataTableTest, TheOnlineCourseIsNeverOneWayAndEveryOtherCourseComesUp) {
  CourseDataTable table = Courses({{1, 0}, {2, 1}, {3, 0}, {4, 1}, {5, 0}});
  std::set<int> drawn;
  // The seed alone decides the draw. 300 seeds over three eligible courses give each of them ample
  // chance to appear, which the comparison of the whole set below relies on.
  for (std::uint32_t seed = 0; seed < 300; ++seed) {
    const CourseData* course = table.GetVSCourseRandom(seed);
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->raceType, 0) << "seed " << seed;
    drawn.insert(course->courseId);
    EXPECT_EQ(table.GetVSCourseRandom(seed), course) << "the same frame gives the same course";
  }
  EXPECT_EQ(drawn, (std::set<int>{1, 3, 5}));
  // When the table has no ordinary course the result is null; a one-way course is not used as a
  // fallback.
  EXPECT_EQ(Courses({{2, 1}}).GetVSCourseRandom(5), nullptr);
}

TEST(CourseDataTableTest, CoursesAreFoundByTheirFullSceneNameOrId) {
  CourseDataTable table = Courses({{1, 0}, {3, 0}});
  EXPECT_EQ(IdOf(table.GetByTrackName("Track0003")), 3);
  // The match covers the whole scene name and is case-sensitive. TrackName(3) returns the bare
  // "0003", so its result cannot be passed to GetByTrackName as it stands.
  EXPECT_EQ(table.GetByTrackName("0003"), nullptr);
  EXPECT_EQ(table.GetByTrackName("track0003"), nullptr);
  EXPECT_EQ(IdOf(table.GetByCourseId(1)), 1);
  EXPECT_EQ(table.GetByCourseId(2), nullptr);
  EXPECT_EQ(CourseData::TrackName(3), "0003");
  EXPECT_EQ(CourseData::TrackName(1234), "1234");
}

TEST(CourseDataTableTest, ACourseRecordIsReadCompletely) {
  CourseDataTable table = Courses({{5, 1}});
  const CourseData& c = table.courseDataList.at(0);
  EXPECT_EQ(c.grade, Grade::Bronze);
  EXPECT_EQ(c.courseName, "course_name_0005");
  EXPECT_EQ(c.courseDestription, "course_desc_0005");
  EXPECT_EQ(c.imagePath, "course_0005");
  EXPECT_EQ(c.postion, glm::vec3(0, 0, -4));
  ASSERT_EQ(c.vsPosition.size(), 2u);
  EXPECT_EQ(c.vsPosition[1], glm::vec3(1, 0, -4));
  EXPECT_EQ(c.rotation, glm::vec3(0, 90, 0));
  EXPECT_EQ(c.raceType, 1);
  // Compares addresses, not contents: the dictionary must refer to the element inside
  // courseDataList and not to a copy of it.
  EXPECT_EQ(table.courseDataDictionary.at(5), &c);
}

TEST(CourseDataTableTest, CourseRecordsThatTheGameCouldNotUseAreRejected) {
  std::string good = CourseJson(3, 0);
  // Changes the first occurrence of a fragment in a valid record. If the fragment is not found,
  // replace gets npos and throws std::out_of_range, so a case that no longer matches the text of
  // CourseJson fails instead of quietly testing the good record.
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string json = good;
    json.replace(json.find(from), from.size(), to);
    return json;
  };
  // Each record has one defect, paired with a piece of the message that must name it. The uiType
  // case also removes the trailing comma, which keeps the JSON well-formed so that the missing key
  // is the reason for the rejection.
  const std::pair<std::string, const char*> cases[] = {
      {replaced("\"sceneName\": \"Track0003\"", "\"sceneName\": \"Track3\""), "does not match courseId"},
      {replaced("\"raceType\": 0", "\"raceType\": 2"), "raceType"},
      {replaced("\"grade\": 100", "\"grade\": 150"), "grade 150"},
      {replaced("[[-1, 0, -4], [1, 0, -4]]", "[[-1, 0, -4]]"), "vsPosition"},
      {replaced("\"postion\": [0, 0, -4]", "\"postion\": [0, 0]"), "postion"},
      {replaced("\"uiType\": 0, ", ""), "missing key \"uiType\""},
  };
  for (const auto& [json, expected] : cases) {
    // A try block is used in place of EXPECT_THROW because the message is checked as well as the
    // type.
    try {
      CourseDataTable::LoadFromJson(R"({"courseDataList": [)" + json + "]}");
      ADD_FAILURE() << "accepted " << json;
    } catch (const DataFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
    }
  }
}

// Unlike master data, where the first record wins, a table with a repeated key is refused.
TEST(DataTablesTest, ATableWithARepeatedKeyIsRejected) {
  const std::string mower = R"({"MODEL_NAME": "M", "LAWN_MOWER_ID": 1, "SPEED_MAX": 7, "BOOST_SPEED_MAX": 10,
    "BACK_SPEED_MAX": -2, "SPEED_ADD": 0.05, "BOOST_SPEED_ADD": 0.1, "BRAKE_COEFF": 0.9, "GRASS_BRAKE_COEFF": 0.99,
    "STEERING_MAX": 60, "STEERING_DRIFT_MAX": 80, "STEERING_THRESHOLD": 5, "STEERING_COEFF": 1,
    "STEERING_DRIFT_COEFF": 1, "STEERING_REGIST_COEFF": 0.8, "STEERING_DRIFT_REGIST_COEFF": 0.02,
    "REGIST_GROUND": 0.99, "STEERING_ADD": 1, "STEERING_DRIFT_ADD": 1, "STEERING_DRIFT_ANGLE_COEFF": 1,
    "STEERING_REGIST_ANGLE": 30, "STEERING_REGIST_SPEED": 4, "DRIFT_INTERVAL": 2})";
  const std::string tip =
      R"({"id": 101, "groupId": 1, "titleTextId": "t", "textId": "x", "imagePath": "i", "isImageFull": false})";
  const std::string grade = R"({"grade": 100, "courseId": 1, "openDate": "", "closeDate": ""})";
  // The first member is the exact tail of the expected message, so the course case must report
  // "duplicate courseId 3" and nothing more. The lambdas capture the JSON strings by reference and
  // run while those strings are still in scope.
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"courseId 3",
       [] {
         // The two records for id 3 differ in raceType and are not adjacent, so the id by itself
         // must be enough to detect the repeat.
         Courses({{3, 0}, {1, 0}, {3, 1}});
       }},
      {"courseId 1",
       [&] { GradeDataTable::LoadFromJson(R"({"gradeDataList": [)" + grade + "," + grade + "]}").Init(); }},
      {"LAWN_MOWER_ID 1",
       [&] {
         LawnMowerDataTable::LoadFromJson(R"({"lawnMowerDataList": [)" + mower + "," + mower + "]}").Init();
       }},
      {"id 101",
       [&] { TipsDataTable::LoadFromJson(R"({"tipsDataList": [)" + tip + "," + tip + "]}").Init(); }},
  };
  for (const auto& [key, load] : cases) {
    try {
      load();
      ADD_FAILURE() << "accepted a repeated " << key;
    } catch (const DataFormatError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("duplicate ") + key);
    }
  }
}

TEST(TipsDataTableTest, PagesComeByGroupInTableOrder) {
  TipsDataTable tips = TipsDataTable::LoadFromJson(R"({"tipsDataList": [
    {"id": 201, "groupId": 2, "titleTextId": "t201", "textId": "x201", "imagePath": "Image/Tips/a", "isImageFull": false},
    {"id": 102, "groupId": 1, "titleTextId": "t102", "textId": "x102", "imagePath": "Image/Tips/b", "isImageFull": true},
    {"id": 101, "groupId": 1, "titleTextId": "t101", "textId": "x101", "imagePath": "Image/Tips/c", "isImageFull": false}
  ]})");
  tips.Init();
  std::vector<int> group1;
  for (const TipsData* page : tips.GetByGroupId(TipsGroup::Tips_0001)) group1.push_back(page->id);
  // Table order is kept within a group: 102 stands before 101 in the JSON and is not sorted behind
  // it.
  EXPECT_EQ(group1, (std::vector<int>{102, 101}));
  // Record 201 is the one page with groupId 2, so Tips_0010 stands for stored value 2. The digits
  // in the enumerator's name are not the number in the data.
  EXPECT_EQ(tips.GetByGroupId(TipsGroup::Tips_0010).size(), 1u);
  ASSERT_NE(tips.Get(102), nullptr);
  EXPECT_TRUE(tips.Get(102)->isImageFull);
  EXPECT_EQ(tips.Get(102)->textId, "x102");
  EXPECT_EQ(tips.Get(999), nullptr);
  // A groupId without a matching group, here 3, is refused by LoadFromJson itself, before any
  // Init.
  EXPECT_THROW(TipsDataTable::LoadFromJson(R"({"tipsDataList": [
    {"id": 1, "groupId": 3, "titleTextId": "t", "textId": "x", "imagePath": "i", "isImageFull": false}]})"),
               DataFormatError);
}

}  // namespace
