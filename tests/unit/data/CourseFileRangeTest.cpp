// Numbers in course files out of the range a course can use; each one is refused naming the file and
// the line, like any other fault in a course file.

#include <gtest/gtest.h>

#include <string>

#include "sim/course/CourseFile.h"
#include "sim/course/CourseFormatError.h"

namespace {

const std::string kZones =
    "type CutAll\n"     // 1
    "point0 0 0 1 1\n"  // 2
    "point1 0 0 1 1\n"  // 3
    "point2 0 0 1 1\n"  // 4
    "goal 0 0 1 1\n";   // 5

TEST(CourseFileRanges, NumbersOutOfRangeAreRefusedWithTheirLine) {
  const struct {
    std::string text;
    std::string where;
    std::string what;
  } cases[] = {
      {kZones + "size inf\ngrid 2 2\n..\n..\n", "6", "at most 16"},
      {kZones + "size nan\ngrid 2 2\n..\n..\n", "6", "at most 16"},
      {kZones + "size 1e30\ngrid 2 2\n..\n..\n", "6", "at most 16"},
      {kZones + "size 0\ngrid 2 2\n..\n..\n", "6", "above 0"},
      {kZones + "grid 1001 2\n", "6", "between 1 and 1000"},
      {kZones + "grid 2 -3\n", "6", "between 1 and 1000"},
      {"type CutAll\ngoal 0 0 99999999999 3\n", "2", "whole number"},
      {"type CutAll\npoint0 -5 0 1 1\npoint1 0 0 1 1\npoint2 0 0 1 1\ngoal 0 0 1 1\ngrid 2 2\n..\n..\n", "2",
       "outside the 2x2 grid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      game::CourseFile::Parse(c.text, "Courses/Track0042.course");
      ADD_FAILURE() << "accepted";
    } catch (const game::CourseFormatError& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("Courses/Track0042.course:" + c.where + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.what), std::string::npos) << message;
    }
  }
  // The largest course and cell still load.
  std::string largest =
      kZones + "size 16\ngrid 1000 2\n" + std::string(1000, '.') + "\n" + std::string(1000, '.') + "\n";
  EXPECT_EQ(game::CourseFile::Parse(largest, "big.course").width, 1000);
}

}  // namespace
