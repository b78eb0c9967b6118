#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/data/MyCourses.h"
#include "tests/support/TestPaths.h"

namespace {

using game::MyCourses;

// A player course whose stored verdict was changed by hand: only a verdict of the right shape, given
// for the text in the file, offers the course; anything else is "not checked" and reading never throws
// (a "raceable":"yes" once left Time Attack on a black screen).
TEST(MyCoursesTest, OnlyAWellFormedVerdictForTheFilesTextOffersTheCourse) {
  const std::filesystem::path profile = mowrace::test::MakeTempDir("my_courses");
  setenv("MOWRACE_PROFILE_DIR", profile.c_str(), 1);
  std::filesystem::create_directories(MyCourses::Directory());
  const std::filesystem::path course = MyCourses::PathFor("ring");
  std::ofstream(course) << "any course text\n";
  std::string error;
  ASSERT_TRUE(MyCourses::SaveVerdict(course, {true, 12.5f, ""}, error)) << error;
  std::filesystem::path check = course;
  check.replace_extension(".check");
  ASSERT_TRUE(std::filesystem::exists(check));
  std::string stored;
  std::getline(std::ifstream(check), stored, '\0');
  const auto hash = std::to_string(MyCourses::ContentHash("any course text\n"));

  struct Case {
    std::string verdict;
    bool offered;
  };
  const Case cases[] = {
      {stored, true},
      {R"({"hash":)" + hash + R"(,"raceable":true})", true},
      {R"({"hash":)" + hash + R"(,"raceable":"yes","lapTime":12.5,"reason":""})", false},
      {R"({"hash":)" + hash + R"(,"raceable":1})", false},
      {R"({"hash":)" + hash + R"(,"raceable":true,"lapTime":"fast"})", false},
      {R"({"hash":)" + hash + R"(,"raceable":true,"reason":["x"]})", false},
      {R"({"hash":"1","raceable":true})", false},
      {R"({"hash":)" + hash + R"(})", false},
      {R"([true])", false},
  };
  for (const Case& c : cases) {
    std::ofstream(check, std::ios::trunc) << c.verdict;
    std::vector<MyCourses::Entry> offered;
    ASSERT_NO_THROW(offered = MyCourses::Raceable()) << c.verdict;
    EXPECT_EQ(offered.size(), c.offered ? 1u : 0u) << c.verdict;
    EXPECT_EQ(MyCourses::RaceableText(course).has_value(), c.offered) << c.verdict;
  }
  unsetenv("MOWRACE_PROFILE_DIR");
  std::filesystem::remove_all(profile);
}

}  // namespace
