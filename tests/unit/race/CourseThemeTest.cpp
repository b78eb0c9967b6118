#include <gtest/gtest.h>

#include <string>

#include "game/data/DataManager.h"
#include "game/looks/CourseTheme.h"
#include "sim/base/DataError.h"

namespace {

using game::CourseTheme;
using game::CourseThemeTable;

TEST(CourseThemeTest, ShippedTableGivesEachGradeItsTheme) {
  const CourseThemeTable& table = CourseThemeTable::Shipped();
  struct Case {
    int grade;
    const char* theme;
  };
  const Case cases[] = {{100, "garden"}, {200, "park"}, {300, "estate"},
                        {990, "park"},   {0, "garden"}, {450, "garden"}};
  for (const Case& c : cases) EXPECT_EQ(table.ForGrade(c.grade).name, c.theme) << "grade " << c.grade;
}

TEST(CourseThemeTest, ThemesDifferInEveryVisiblePart) {
  const CourseTheme* garden = CourseTheme::Named("garden");
  const CourseTheme* park = CourseTheme::Named("park");
  const CourseTheme* estate = CourseTheme::Named("estate");
  // Stops here if a theme is missing, since the comparisons below dereference all three pointers.
  ASSERT_TRUE(garden && park && estate);
  EXPECT_EQ(CourseTheme::Named("moon"), nullptr);
  const CourseTheme* all[] = {garden, park, estate};
  // Starting j at i + 1 compares each pair once: garden with park, garden with estate, park with
  // estate.
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j) {
      EXPECT_NE(all[i]->ground, all[j]->ground) << all[i]->name << " / " << all[j]->name;
      EXPECT_NE(all[i]->border, all[j]->border);
      EXPECT_NE(all[i]->fence, all[j]->fence);
      EXPECT_NE(all[i]->trees, all[j]->trees);
      EXPECT_NE(all[i]->skyHorizon, all[j]->skyHorizon);
      EXPECT_NE(all[i]->sunEuler, all[j]->sunEuler);
      EXPECT_NE(all[i]->flowers[0], all[j]->flowers[0]);
    }
}

TEST(CourseThemeTest, EveryShippedCourseGradeIsListed) {
  // A course whose grade the table forgot would quietly wear the fallback theme.
  game::DataManager::Instance().Load();
  const CourseThemeTable& table = CourseThemeTable::Shipped();
  // Counts the courses so that an empty list, for which the loop would check nothing, fails the
  // test.
  int courses = 0;
  for (const auto& course : game::DataManager::Instance().courseDataTable.courseDataList) {
    EXPECT_TRUE(table.Lists(static_cast<int>(course.grade)))
        << "course " << course.courseId << " has grade " << static_cast<int>(course.grade);
    ++courses;
  }
  EXPECT_GT(courses, 0);
  // Drops the loaded data so that later tests in the same process do not inherit it.
  game::DataManager::ResetInstance();
}

TEST(CourseThemeTest, UnlistedGradeWearsTheTablesFallback) {
  const CourseThemeTable table = CourseThemeTable::LoadFromJson(
      R"({"fallbackTheme": "estate", "themeDataList": [{"grade": 100, "theme": "park"}]})");
  EXPECT_EQ(table.ForGrade(100).name, "park");
  EXPECT_EQ(table.ForGrade(200).name, "estate");
  // ForGrade answers for listed and unlisted grades alike, so Lists is the way to tell a real
  // entry from the fallback.
  EXPECT_FALSE(table.Lists(200));
}

TEST(CourseThemeTest, TableRejectsWhatItCannotDress) {
  struct Case {
    const char* json;
    const char* message;
  };
  const Case cases[] = {
      {R"({"fallbackTheme": "garden", "themeDataList": [{"grade": 100, "theme": "moon"}]})", "moon"},
      {R"({"fallbackTheme": "moon", "themeDataList": []})", "moon"},
      {R"({"themeDataList": []})", "fallbackTheme"},
      {R"({"fallbackTheme": "garden", "themeDataList": [{"grade": 100, "theme": "park"},
          {"grade": 100, "theme": "estate"}]})",
       "twice"},
  };
  for (const Case& c : cases) {
    try {
      (void)CourseThemeTable::LoadFromJson(c.json);
      ADD_FAILURE() << "accepted " << c.json;
    } catch (const game::DataFormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
