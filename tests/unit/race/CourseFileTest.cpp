#include <gtest/gtest.h>

#include <string>

#include "sim/course/CourseFile.h"
#include "sim/course/CourseFormatError.h"

namespace {

const std::string kHeader =
    "# a small course\n"      // 1
    "type TimeAttackGhost\n"  // 2
    "point0 0 0 1 1\n"        // 3
    "point1 1 0 2 1\n"        // 4
    "point2 0 0 2 1\n"        // 5
    "goal 1 0 2 1\n";         // 6

TEST(CourseFile, ReadsTheGridNorthFirstAndTheZones) {
  // The first row in the text is the highest y: "#.#" becomes y = 1 and "BE_" becomes y = 0, so
  // CellAt(0, 0) is 'B'.
  const game::CourseFile c = game::CourseFile::Parse(kHeader + "size 2\ngrid 3 2\n#.#\nBE_\n", "a.course");
  EXPECT_EQ(c.gameType, game::GameType::TimeAttackGhost);
  EXPECT_EQ(c.size, 2.0f);
  ASSERT_EQ(c.width, 3);
  ASSERT_EQ(c.height, 2);
  EXPECT_EQ(c.CellAt(0, 0), 'B');
  EXPECT_EQ(c.CellAt(1, 0), 'E');
  EXPECT_EQ(c.CellAt(2, 0), '_');
  EXPECT_EQ(c.CellAt(1, 1), '.');
  EXPECT_EQ(c.points[1].x0, 1);
  EXPECT_EQ(c.goal.x1, 2);
}

struct BadCase {
  // Becomes the test's name suffix, so it must be unique and made of characters the test framework
  // accepts.
  const char* name;
  std::string text;
  std::string where;
  std::string what;
};

class BadCourse : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCourse, IsRejectedNamingTheFileAndLine) {
  try {
    game::CourseFile::Parse(GetParam().text, "Courses/Track0042.course");
    FAIL() << "accepted";
  } catch (const game::CourseFormatError& e) {
    const std::string message = e.what();
    // rfind from position 0 can match only at the very start, so this checks a prefix.
    EXPECT_EQ(message.rfind("Courses/Track0042.course:" + GetParam().where + ": ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().what), std::string::npos) << message;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Errors, BadCourse,
    ::testing::Values(
        BadCase{"BadCell", kHeader + "grid 3 2\n#.#\n#x#\n", "9", "unknown cell 'x' in column 2"},
        BadCase{"ShortRow", kHeader + "grid 3 2\n##\n###\n", "8", "2 cells"},
        BadCase{"MissingRows", kHeader + "grid 3 3\n###\n###\n", "9", "after 2 of 3 rows"},
        BadCase{"UnknownKeyword", "type CutAll\nspeed 3\n", "2", "unknown keyword 'speed'"},
        BadCase{"UnknownType", "type Drag\n", "1", "unknown game type 'Drag'"},
        BadCase{"ShallowZone", "type CutAll\npoint0 0 0 0 3\n", "2", "at least 2 cells deep"},
        BadCase{"NotANumber", "type CutAll\ngoal 0 0 a 3\n", "2", "whole number"},
        BadCase{"ZoneOutside",
                "type CutAll\npoint0 0 0 1 1\npoint1 0 0 1 1\npoint2 0 0 1 1\n"
                "goal 0 0 4 1\ngrid 3 2\n###\n###\n",
                "5", "outside the 3x2 grid"},
        BadCase{"NoGoal", "type CutAll\npoint0 0 0 1 1\npoint1 0 0 1 1\npoint2 0 0 1 1\ngrid 2 2\n##\n##\n",
                "7", "no 'goal' line"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CourseFile, AMissingFileIsAnErrorNamingIt) {
  try {
    // Load takes the bare course name; the message is expected to show the folder and extension as
    // well.
    game::CourseFile::Load("Track9999");
    FAIL() << "loaded";
  } catch (const game::CourseFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("Courses/Track9999.course"), std::string::npos) << e.what();
  }
}

}  // namespace
