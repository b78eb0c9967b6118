#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "sim/course/CourseFormatError.h"
#include "tests/support/TestPaths.h"

namespace {

using game::CourseFile;
using game::track_editor::DrawCategory;
using game::track_editor::DrawPanel;
using game::track_editor::TrackDesign;
using game::track_editor::TrackEditorError;
using Category = DrawCategory::Category;

constexpr int kSpan = 10;

// Both corners are inclusive, so 14, 2 to 15, 7 paints 2 by 6 squares. Paint is called directly,
// without brush or stroke, which gives exact rectangles.
void Fill(DrawPanel& panel, int c0, int r0, int c1, int r1, Category kind) {
  for (int c = c0; c <= c1; ++c) {
    for (int r = r0; r <= r1; ++r) panel.Paint(panel.CornerOf(c, r), kind, DrawCategory::SwatchColour(kind));
  }
}

// A square ring of field inside a fence on ground, with a speed-up strip and the start line on the south.
DrawPanel Ring() {
  // The order matters because later fills overwrite earlier ones. Field inside the fence leaves a
  // frame one square thick, and the inner fence block then leaves a lane six squares wide on all
  // four sides: columns 2 to 7 and 22 to 27, rows 2 to 7 and 16 to 21. The start line crosses the
  // whole southern lane.
  DrawPanel panel(kSpan, 30, 24);
  panel.Start();
  Fill(panel, 0, 0, 29, 23, Category::Ground);
  Fill(panel, 1, 1, 28, 22, Category::Fence);
  Fill(panel, 2, 2, 27, 21, Category::Field);
  Fill(panel, 8, 8, 21, 15, Category::Fence);
  Fill(panel, 12, 17, 17, 18, Category::SpeedUp);
  Fill(panel, 14, 2, 15, 7, Category::StartLine);
  return panel;
}

// Flattens the grid row by row so that two panels compare with one equality. Squares are read
// without a null check, so the panel must already have all of them.
std::vector<Category> Kinds(const DrawPanel& panel) {
  std::vector<Category> kinds;
  for (int r = 0; r < panel.rows(); ++r) {
    for (int c = 0; c < panel.columns(); ++c) kinds.push_back(panel.Cell(c, r)->category);
  }
  return kinds;
}

TEST(TrackCourse, SavedAndOpenedTheGridComesBackTheSame) {
  const auto dir = mowrace::test::MakeTempDir("track_editor_save");
  const DrawPanel painted = Ring();
  TrackDesign design;
  design.gameType = game::GameType::TimeAttackGhost;
  // Placed by hand in the western lane, where the derived second checkpoint would not be: that one
  // goes to the north. Finding these numbers again after opening shows that a set zone wins over a
  // derived one.
  design.checkpoints[1] = CourseFile::Zone{3, 10, 6, 13};
  const CourseFile course = game::track_editor::ToCourse(painted, design, "ring.course");
  game::track_editor::SaveCourse(dir / "ring.course", course);
  // Saving must leave no file under the interim name beside the finished one.
  EXPECT_FALSE(std::filesystem::exists(dir / "ring.course.saving"));

  const CourseFile opened = game::track_editor::OpenCourse(dir / "ring.course");
  EXPECT_EQ(opened.rows, course.rows);
  EXPECT_EQ(opened.gameType, game::GameType::TimeAttackGhost);
  // The goal is not part of the design; it comes from the painted start line, whose corners were
  // 14, 2 and 15, 7.
  EXPECT_EQ(opened.goal.x0, 14);
  EXPECT_EQ(opened.goal.z1, 7);
  EXPECT_EQ(opened.points[1].x0, 3);
  EXPECT_EQ(opened.points[1].z1, 13);
  TrackDesign reopened;
  // The design is filled in through the pointer, since the panel alone cannot hold the game type
  // or the checkpoints.
  const DrawPanel back = game::track_editor::ToPanel(opened, &reopened, kSpan);
  EXPECT_EQ(Kinds(back), Kinds(painted));
  EXPECT_EQ(reopened.gameType, design.gameType);
  // Saving the opened course again writes the same file.
  EXPECT_EQ(game::track_editor::WriteCourseText(game::track_editor::ToCourse(back, reopened, "ring.course")),
            game::track_editor::WriteCourseText(course));
  std::filesystem::remove_all(dir);
}

TEST(TrackCourse, DerivedCheckpointsGoRoundTheCourseOnDrivableCells) {
  TrackDesign design;
  const CourseFile course = game::track_editor::ToCourse(Ring(), design, "ring.course");
  // Counter-clockwise from the south: east, north, west of the middle.
  EXPECT_GT(course.points[0].x0, 21);
  // The inner fence covers columns 8 to 21 and rows 8 to 15, so a zone wholly beyond one of those
  // bounds lies on that side of the ring.
  EXPECT_GT(course.points[1].z0, 15);
  EXPECT_LT(course.points[2].x1, 8);
  for (const auto& z : course.points) {
    // Zone bounds are inclusive, hence the + 1: columns 3 to 6 are four cells.
    EXPECT_GE(z.x1 - z.x0 + 1, CourseFile::MIN_ZONE_CELLS);
    EXPECT_NE(course.CellAt((z.x0 + z.x1) / 2, (z.z0 + z.z1) / 2), CourseFile::FENCE);
  }
  design.clockwise = true;
  const CourseFile reversed = game::track_editor::ToCourse(Ring(), design, "ring.course");
  // Driving the other way round swaps the ends: the first checkpoint is now in the west and the
  // third in the east.
  EXPECT_LT(reversed.points[0].x1, 8);
  EXPECT_GT(reversed.points[2].x0, 21);
  // The start heads for the first checkpoint: east is 90 degrees.
  const game::CourseData record = game::track_editor::StartRecord(course, "EditorCourse", 9900);
  // One unit per cell here: columns 14 and 15 span 14 to 16 with the middle at 15, and rows 2 to 7
  // span 2 to 8 with the middle at 5.
  EXPECT_NEAR(record.postion.x, 15.0f, 0.01f);
  EXPECT_NEAR(record.postion.z, 5.0f, 0.01f);
  // The first checkpoint is to the east but also further north than the start, so the heading
  // stays short of a full 90.
  EXPECT_GT(record.rotation.y, 0.0f);
  EXPECT_LT(record.rotation.y, 90.0f);
}

TEST(TrackCourse, APaintedGridWithoutAUsableStartLineIsNotSaved) {
  struct Case {
    const char* what;
    void (*paint)(DrawPanel&);
    const char* message;
  };
  // Each case damages the good start line by painting field over it: all of it, then row 5 so that
  // rows 2 to 4 and 6 to 7 remain apart, then column 15 so that a single column is left.
  const std::vector<Case> cases = {
      {"none", [](DrawPanel& p) { Fill(p, 14, 2, 15, 7, Category::Field); }, "no start line"},
      {"two pieces", [](DrawPanel& p) { Fill(p, 14, 5, 15, 5, Category::Field); }, "one filled rectangle"},
      {"one square deep", [](DrawPanel& p) { Fill(p, 15, 2, 15, 7, Category::Field); }, "at least 2"},
  };
  for (const Case& c : cases) {
    DrawPanel panel = Ring();
    c.paint(panel);
    try {
      (void)game::track_editor::ToCourse(panel, TrackDesign{}, "x.course");
      // Reached when ToCourse accepts the grid; the failure is recorded and the remaining cases
      // still run.
      ADD_FAILURE() << c.what << ": saved";
    } catch (const TrackEditorError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
}

TEST(TrackCourse, OpeningBadFilesNamesTheFileAndLine) {
  const auto dir = mowrace::test::MakeTempDir("track_editor_open");
  { std::ofstream(dir / "bad.course") << "type TimeAttack\nsize 1\ngrid 2 2\n..\n.x\n"; }
  try {
    (void)game::track_editor::OpenCourse(dir / "bad.course");
    ADD_FAILURE() << "opened";
  } catch (const game::CourseFormatError& e) {
    EXPECT_NE(std::string(e.what()).find("bad.course:5:"), std::string::npos) << e.what();
  }
  EXPECT_THROW((void)game::track_editor::OpenCourse(dir / "missing.course"), game::CourseFormatError);
  {
    std::ofstream huge(dir / "huge.course");
    huge << std::string(game::track_editor::MAX_COURSE_FILE_BYTES + 1, '.');
  }
  EXPECT_THROW((void)game::track_editor::OpenCourse(dir / "huge.course"), TrackEditorError);

  // A course the format allows but larger than the editor paints is refused with the limit.
  std::string text =
      "type TimeAttack\nsize 1\npoint0 0 0 1 1\npoint1 0 0 1 1\npoint2 0 0 1 1\ngoal 0 0 1 1\n";
  text += "grid 401 2\n" + std::string(401, '.') + "\n" + std::string(401, '.') + "\n";
  const CourseFile wide = CourseFile::Parse(text, "wide.course");
  try {
    (void)game::track_editor::ToPanel(wide);
    ADD_FAILURE() << "opened";
  } catch (const TrackEditorError& e) {
    EXPECT_NE(std::string(e.what()).find("wide.course"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("400"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);
}

TEST(TrackCourse, AShippedCourseOpensWithItsCellsMappedOntoTheFiveKinds) {
  const CourseFile course =
      game::track_editor::OpenCourse(mowrace::test::AssetDir() / "Courses/Track0001.course");
  const DrawPanel panel = game::track_editor::ToPanel(course);
  for (int z = 0; z < course.height; ++z) {
    for (int x = 0; x < course.width; ++x) {
      const char cell = course.CellAt(x, z);
      const Category kind = panel.Cell(x, z)->category;
      const bool inGoal =
          x >= course.goal.x0 && x <= course.goal.x1 && z >= course.goal.z0 && z <= course.goal.z1;
      if (inGoal) {
        EXPECT_EQ(kind, Category::StartLine);
      } else if (cell == '#') {
        EXPECT_EQ(kind, Category::Fence);
      } else if (cell == 'B') {
        EXPECT_EQ(kind, Category::SpeedUp);
      } else if (cell == '.' || cell == 'E') {
        EXPECT_EQ(kind, Category::Field);
      } else {
        EXPECT_EQ(kind, Category::Ground) << cell;
      }
    }
  }
}

}  // namespace
