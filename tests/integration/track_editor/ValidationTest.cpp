// Courses painted in the editor, saved, and checked by driving them with the autopilot.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/data/DataManager.h"
#include "game/tools/track_editor/DrawPanel.h"
#include "game/tools/track_editor/TrackCourse.h"
#include "game/tools/track_editor/TrackValidator.h"
#include "tests/support/TestPaths.h"

namespace {

using game::CourseFile;
using game::track_editor::DrawCategory;
using game::track_editor::DrawPanel;
using game::track_editor::DrawSize;
using game::track_editor::TrackDesign;
using game::track_editor::TrackEditorPanel;
using Category = DrawCategory::Category;

// The edge length of a cell, used both to build the panel and to turn cells into touch points, so
// the two must agree.
constexpr int kSpan = 10;

// Half a span is added to stay clear of cell borders: column 0 is touched at MIN_X + 5 and column
// 2 at MIN_X + 25.
glm::vec2 CellMiddle(int col, int row) {
  return {DrawPanel::MIN_X + col * kSpan + kSpan / 2.0f, DrawPanel::MIN_Y + row * kSpan + kSpan / 2.0f};
}

// Paints the rectangle of cells with one stroke per row, as a designer's finger would.
void Stroke(TrackEditorPanel& editor, int c0, int r0, int c1, int r1, Category kind) {
  editor.OnDrawCategoryChanged(kind);
  editor.OnDrawSizeChanged(1.0f);
  // Only the two ends of a row are touched, so the editor has to fill the cells between them. In a
  // stroke one column wide, the press and the drag fall on the same point.
  for (int r = r0; r <= r1; ++r) {
    editor.TouchDown(1, CellMiddle(c0, r));
    editor.Drag(1, CellMiddle(c1, r));
    editor.TouchUp(1);
  }
}

// A ring of grass round a fenced middle, the start line on its south side, painted by touch.
DrawPanel PaintedRing(void (*extra)(TrackEditorPanel&) = nullptr) {
  DrawPanel panel(kSpan, 30, 24);
  panel.Start();
  DrawCategory palette;
  DrawSize size;
  TrackEditorPanel editor(panel, palette, size);
  Stroke(editor, 0, 0, 29, 0, Category::Fence);
  Stroke(editor, 0, 23, 29, 23, Category::Fence);
  Stroke(editor, 0, 0, 0, 23, Category::Fence);
  Stroke(editor, 29, 0, 29, 23, Category::Fence);
  // The island covers columns 9 to 20 and rows 8 to 15, leaving a corridor on every side. The
  // start line below it spans rows 1 to 7, the full width of the south corridor.
  Stroke(editor, 9, 8, 20, 15, Category::Fence);
  Stroke(editor, 14, 1, 15, 7, Category::StartLine);
  // The extra strokes come last so that they paint over the finished ring.
  if (extra) extra(editor);
  return panel;
}

// Gives each test an engine, the asset root and a new DataManager. The reset on both sides keeps
// course records from passing between these tests and others in the same program.
class TrackValidation : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(mowrace::test::AssetDir());
    game::DataManager::ResetInstance();
  }
  void TearDown() override { game::DataManager::ResetInstance(); }
  engine::Engine engine_;
};

TEST_F(TrackValidation, ATableOfPaintedCourses) {
  struct Case {
    const char* what;
    void (*extra)(TrackEditorPanel&);
    std::array<std::optional<CourseFile::Zone>, 3> placed;
    const char* reason;  // null: raceable
  };
  const std::vector<Case> cases = {
      {"good", nullptr, {}, nullptr},
      {"blocked by fences across both sides of the ring",
       [](TrackEditorPanel& e) {
         Stroke(e, 21, 11, 28, 12, Category::Fence);
         Stroke(e, 1, 11, 8, 12, Category::Fence);
       },
       {},
       "blocked by fences"},
      {"a checkpoint placed on the fence",
       nullptr,
       {std::nullopt, CourseFile::Zone{10, 9, 12, 11}},
       "checkpoint 2"},
  };
  for (const Case& c : cases) {
    TrackDesign design;
    design.checkpoints = c.placed;
    const CourseFile course = game::track_editor::ToCourse(PaintedRing(c.extra), design, "painted.course");
    const game::track_editor::Validation v = game::track_editor::ValidateCourse(course);
    if (c.reason == nullptr) {
      EXPECT_TRUE(v.raceable) << c.what << ": " << v.reason;
      EXPECT_EQ(v.laps, 3) << c.what;
      EXPECT_GT(v.lapTimes[0], 1.0f) << c.what;
      EXPECT_NEAR(v.total, v.lapTimes[0] + v.lapTimes[1] + v.lapTimes[2], 0.01f) << c.what;
    } else {
      EXPECT_FALSE(v.raceable) << c.what;
      EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
    }
  }
  // The course record used for the runs is gone from the table again.
  EXPECT_EQ(game::DataManager::Instance().courseDataTable.GetByTrackName("EditorCourse"), nullptr);
}

TEST_F(TrackValidation, HandWrittenCoursesWithoutGrassOrWithAShutStartAreRefused) {
  struct Case {
    const char* what;
    const char* rows;
    const char* reason;
  };
  // 8 by 6; goal at 1 1 2 2, checkpoints in the other corners.
  const std::vector<Case> cases = {
      {"no grass", "________________________________________________", "no grass"},
      {"start walled in", "................####....#..#....#..#....####....", "blocked by fences"},
  };
  for (const Case& c : cases) {
    std::string text =
        "type TimeAttack\nsize 1\npoint0 5 1 6 2\npoint1 5 3 6 4\npoint2 1 3 2 4\ngoal 1 1 2 2\n";
    text += "grid 8 6\n";
    const std::string rows = c.rows;
    for (int r = 0; r < 6; ++r) text += rows.substr(static_cast<size_t>(r * 8), 8) + "\n";
    // The rows are written north first: the walled start is the south-west corner.
    const CourseFile course = CourseFile::Parse(text, "hand.course");
    const game::track_editor::Validation v = game::track_editor::ValidateCourse(course);
    EXPECT_FALSE(v.raceable) << c.what;
    EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": " << v.reason;
  }
}

// What the command prints and its exit status.
std::pair<std::string, int> RunEditor(const std::string& args) {
  const std::string command =
      mowrace::test::BuiltBinary("apps/mowrace-editor/mowrace-editor").string() + " " + args;
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (pipe == nullptr) return {out, -1};
  std::array<char, 256> buffer{};
  for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) out.append(buffer.data(), n);
  const int status = pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(MowraceEditorValidate, PrintsTheLapTimesOrWhyTheCourseCannotBeRaced) {
  const auto dir = mowrace::test::MakeTempDir("track_editor_cli");
  game::track_editor::SaveCourse(dir / "ring.course",
                                 game::track_editor::ToCourse(PaintedRing(), TrackDesign{}, "ring.course"));
  {
    std::ofstream(dir / "nostart.course") << "type TimeAttack\nsize 1\npoint0 0 0 1 1\npoint1 0 0 1 1\n"
                                             "point2 0 0 1 1\ngrid 2 2\n..\n..\n";
  }
  const auto good = RunEditor("--validate " + (dir / "ring.course").string());
  EXPECT_EQ(good.second, 0) << good.first;
  EXPECT_NE(good.first.find("Lap 3: "), std::string::npos) << good.first;
  EXPECT_NE(good.first.find("Total: "), std::string::npos) << good.first;

  const auto noStart = RunEditor("--validate " + (dir / "nostart.course").string());
  EXPECT_EQ(noStart.second, 1) << noStart.first;
  EXPECT_NE(noStart.first.find("nostart.course:8: no 'goal' line"), std::string::npos) << noStart.first;

  const auto missing = RunEditor("--validate " + (dir / "missing.course").string());
  EXPECT_EQ(missing.second, 1) << missing.first;
  EXPECT_NE(missing.first.find("missing.course"), std::string::npos) << missing.first;

  EXPECT_EQ(RunEditor("--frobnicate 2>/dev/null").second, 2);

  // Control bytes and NULs in the file reach the terminal as \xNN, never as themselves.
  {
    const std::string hostile =
        std::string("type \x1b[2J\x1b]0;owned\x07TimeAttack") + '\0' + "\x9b" + "\xc2\x9b" + "\r\n";
    std::ofstream(dir / "hostile.course", std::ios::binary) << hostile << "size 1\n";
  }
  const auto hostile = RunEditor("--validate " + (dir / "hostile.course").string());
  EXPECT_EQ(hostile.second, 1) << hostile.first;
  for (char c : hostile.first) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F))
        << "byte " << static_cast<int>(byte) << " in " << hostile.first;
  }
  EXPECT_NE(hostile.first.find("\\x1B[2J"), std::string::npos) << hostile.first;
  std::filesystem::remove_all(dir);
}

}  // namespace
