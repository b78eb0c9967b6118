#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/tools/track_editor/DrawCategory.h"
#include "game/tools/track_editor/DrawPanel.h"

namespace {

using game::track_editor::DrawCategory;
using game::track_editor::DrawPanel;
using game::track_editor::DrawSize;
using game::track_editor::TrackEditorPanel;
using Category = DrawCategory::Category;

// Side of one square. With the default area this gives the 90 by 90 grid that the counts below
// rely on.
constexpr int kSpan = 10;

// The corners painted `kind`, as (column, row).
std::set<std::pair<int, int>> Painted(const DrawPanel& panel, Category kind) {
  // A set makes the comparison independent of painting order and of squares that a stroke passes
  // twice.
  std::set<std::pair<int, int>> cells;
  for (int r = 0; r < panel.rows(); ++r) {
    for (int c = 0; c < panel.columns(); ++c) {
      // Cell can hand back null, and such a position simply counts as not painted.
      const DrawPanel::Info* info = panel.Cell(c, r);
      if (info && info->category == kind) cells.emplace(c, r);
    }
  }
  return cells;
}

// Aiming at the middle keeps a touch half a square from any edge, so rounding cannot push it into
// a neighbour. Column 5 gives MIN_X + 55.
glm::vec2 CellMiddle(int col, int row) {
  return {DrawPanel::MIN_X + col * kSpan + kSpan / 2.0f, DrawPanel::MIN_Y + row * kSpan + kSpan / 2.0f};
}

TEST(DrawPanel, StartCreatesTheWholeAreaAsFieldOnce) {
  DrawPanel panel(kSpan);
  panel.Start();
  EXPECT_EQ(panel.columns(), 90);
  EXPECT_EQ(panel.rows(), 90);
  EXPECT_EQ(panel.squaresCreated(), 90 * 90);
  EXPECT_EQ(Painted(panel, Category::Field).size(), 90u * 90u);
  // Painting recolours; it never creates a square twice.
  panel.Draw(CellMiddle(3, 3), 3, Category::Fence, DrawCategory::SwatchColour(Category::Fence));
  panel.DrawEnd(3, Category::Fence, DrawCategory::SwatchColour(Category::Fence));
  EXPECT_EQ(panel.squaresCreated(), 90 * 90);
  EXPECT_EQ(panel.Cell(3, 3)->colour, DrawCategory::SwatchColour(Category::Fence));
}

// One tap of each brush size at a cell, near the middle and at the area's corners.
TEST(DrawPanel, BrushSizesAndTheBorder) {
  struct Case {
    const char* what;
    float size;
    glm::vec2 at;
    std::set<std::pair<int, int>> fence;
  };
  const float far = DrawPanel::MAX_X + 3.0f * kSpan;
  const std::vector<Case> cases = {
      {"below 1 paints nothing", 0.5f, CellMiddle(5, 5), {}},
      {"size 1 is the cell", 1.0f, CellMiddle(5, 5), {{5, 5}}},
      {"size 1.9 is truncated to 1", 1.9f, CellMiddle(5, 5), {{5, 5}}},
      {"size 2 reaches toward smaller x and y", 2.0f, CellMiddle(5, 5), {{4, 4}, {4, 5}, {5, 4}, {5, 5}}},
      {"size 3 is centred",
       3.0f,
       CellMiddle(5, 5),
       {{4, 4}, {4, 5}, {4, 6}, {5, 4}, {5, 5}, {5, 6}, {6, 4}, {6, 5}, {6, 6}}},
      {"size 3 at the lower corner is clipped", 3.0f, CellMiddle(0, 0), {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
      {"size 2 at the upper corner is clipped",
       2.0f,
       CellMiddle(89, 89),
       {{88, 88}, {88, 89}, {89, 88}, {89, 89}}},
      {"outside the area, only what the brush reaches inside",
       5.0f,
       {DrawPanel::MAX_X + 5.0f, CellMiddle(0, 10).y},
       {{88, 8}, {88, 9}, {88, 10}, {88, 11}, {88, 12}, {89, 8}, {89, 9}, {89, 10}, {89, 11}, {89, 12}}},
      {"far outside paints nothing", 3.0f, {far, far}, {}},
  };
  for (const Case& c : cases) {
    DrawPanel panel(kSpan);
    panel.Start();
    DrawCategory palette;
    DrawSize size;
    size.SetSlider(c.size);
    palette.OnDrawCategoryChanged(Category::Fence);
    TrackEditorPanel editor(panel, palette, size);
    editor.TouchDown(1, c.at);
    editor.TouchUp(1);
    EXPECT_EQ(Painted(panel, Category::Fence), c.fence) << c.what;
    EXPECT_FALSE(panel.isDrawing()) << c.what;
    EXPECT_EQ(panel.squaresCreated(), 90 * 90) << c.what;
  }
}

TEST(DrawPanel, AFastStrokeIsAnUnbrokenLineWidenedWhenTheFingerLifts) {
  DrawPanel panel(kSpan);
  panel.Start();
  DrawCategory palette;
  palette.OnDrawCategoryChanged(Category::Ground);
  DrawSize size;
  size.SetSlider(1.0f);
  TrackEditorPanel editor(panel, palette, size);
  // Two samples eight cells apart: the gap between them is filled.
  editor.TouchDown(7, CellMiddle(2, 4));
  editor.Drag(7, CellMiddle(10, 4));
  std::set<std::pair<int, int>> line;
  for (int c = 2; c <= 10; ++c) line.emplace(c, 4);
  EXPECT_EQ(Painted(panel, Category::Ground), line);
  EXPECT_TRUE(panel.isDrawing());

  // Size 3 while stroking: the line is one square wide until the lift, then three.
  editor.OnDrawSizeChanged(3.0f);
  // The finger turns the corner at (10, 4) and goes up to (10, 8). The corner is already in the
  // set, so four squares are new and the line has 13.
  editor.Drag(7, CellMiddle(10, 8));
  for (int r = 4; r <= 8; ++r) line.emplace(10, r);
  EXPECT_EQ(Painted(panel, Category::Ground), line);
  editor.TouchUp(7);
  // The size at the lift applies to the whole stroke, including the part drawn at size 1. Growing
  // the line by one square all round gives 33 squares for the horizontal arm and 21 for the
  // vertical one, with 9 shared at the corner: 45 in all.
  std::set<std::pair<int, int>> wide;
  for (auto [c, r] : line) {
    for (int dc = -1; dc <= 1; ++dc) {
      for (int dr = -1; dr <= 1; ++dr) wide.emplace(c + dc, r + dr);
    }
  }
  EXPECT_EQ(Painted(panel, Category::Ground), wide);
  // The positions remembered for widening must be gone after the lift, or the next stroke would
  // widen this one again.
  EXPECT_TRUE(panel.cachedPos().empty());
}

TEST(TrackEditorPanel, TheSecondFingerNeverDrawsNorEndsTheStroke) {
  DrawPanel panel(kSpan);
  panel.Start();
  DrawCategory palette;
  palette.OnDrawCategoryChanged(Category::SpeedUp);
  DrawSize size;
  size.SetSlider(1.0f);
  TrackEditorPanel editor(panel, palette, size);
  editor.TouchDown(1, CellMiddle(5, 5));
  // Finger 2 lands while finger 1 holds the stroke, so its touch, drag and lift must all leave the
  // grid alone.
  editor.TouchDown(2, CellMiddle(20, 20));
  editor.Drag(2, CellMiddle(30, 20));
  editor.TouchUp(2);
  EXPECT_TRUE(panel.isDrawing());
  EXPECT_TRUE(editor.outline().shown);
  EXPECT_EQ(Painted(panel, Category::SpeedUp), (std::set<std::pair<int, int>>{{5, 5}}));
  // The first finger goes on drawing, and its lift ends the stroke.
  editor.Drag(1, CellMiddle(6, 5));
  editor.TouchUp(1);
  EXPECT_FALSE(panel.isDrawing());
  EXPECT_FALSE(editor.outline().shown);
  EXPECT_EQ(Painted(panel, Category::SpeedUp), (std::set<std::pair<int, int>>{{5, 5}, {6, 5}}));
}

TEST(TrackEditorPanel, TheOutlineTakesTheKindsColourAndTheBrushSize) {
  DrawPanel panel(kSpan);
  DrawCategory palette;
  DrawSize size;
  // The last argument is the canvas scale. Start is not needed here because the outline is checked
  // and no square is read.
  TrackEditorPanel editor(panel, palette, size, 2.0f);
  editor.OnDrawCategoryChanged(Category::StartLine);
  editor.OnDrawSizeChanged(4.0f);
  EXPECT_EQ(editor.outline().colour, DrawCategory::SwatchColour(Category::StartLine));
  EXPECT_FLOAT_EQ(editor.outline().size, 4.0f * kSpan);
  EXPECT_EQ(size.text(), "4");
  EXPECT_EQ(palette.selectSign(), Category::StartLine);
  // Screen positions are divided by the canvas scale.
  editor.TouchDown(1, CellMiddle(5, 5) * 2.0f);
  EXPECT_FLOAT_EQ(editor.outline().position.x, CellMiddle(5, 5).x);
}

TEST(DrawPanel, UndoAndRedoTakeBackWholeStrokes) {
  DrawPanel panel(kSpan);
  panel.Start();
  DrawCategory palette;
  DrawSize size;
  size.SetSlider(3.0f);
  TrackEditorPanel editor(panel, palette, size);
  // At size 3 the line from column 2 to 12 widens to columns 1 to 13 and to one row either side of
  // the given row: 13 times 3, or 39 squares.
  auto stroke = [&](Category kind, int row) {
    editor.OnDrawCategoryChanged(kind);
    editor.TouchDown(1, CellMiddle(2, row));
    editor.Drag(1, CellMiddle(12, row));
    editor.TouchUp(1);
  };
  EXPECT_FALSE(panel.Undo());
  stroke(Category::Fence, 10);
  const auto fence = Painted(panel, Category::Fence);
  ASSERT_EQ(fence.size(), 39u);  // columns 1 to 13, rows 9 to 11
  // Over the same squares: undoing it brings the fence back, not the field.
  stroke(Category::Ground, 11);
  // Ground on row 11 takes rows 10 to 12, which leaves the fence its row 9, 13 squares.
  EXPECT_EQ(Painted(panel, Category::Fence).size(), 13u);
  // The kind is still Ground from the last stroke, so this tap is a third undo step of its own
  // kind.
  editor.TouchDown(1, CellMiddle(40, 40));
  EXPECT_FALSE(panel.Undo()) << "nothing is undone in the middle of a stroke";
  editor.TouchUp(1);
  ASSERT_TRUE(panel.Undo());  // the tap
  ASSERT_TRUE(panel.Undo());  // the ground stroke
  EXPECT_EQ(Painted(panel, Category::Fence), fence);
  EXPECT_TRUE(Painted(panel, Category::Ground).empty());
  // Redo returns steps in the reverse order of undoing: the ground stroke comes back first and the
  // tap stays undone.
  ASSERT_TRUE(panel.Redo());
  EXPECT_EQ(Painted(panel, Category::Ground).size(), 39u);
  ASSERT_TRUE(panel.Undo());
  ASSERT_TRUE(panel.Undo());
  EXPECT_TRUE(Painted(panel, Category::Fence).empty());
  EXPECT_EQ(Painted(panel, Category::Field).size(), 90u * 90u);
  // Both remaining strokes are taken back by now, so the history is empty again and Undo reports
  // false.
  EXPECT_FALSE(panel.Undo());
  // A new stroke drops what was undone.
  stroke(Category::SpeedUp, 30);
  EXPECT_FALSE(panel.Redo());
  EXPECT_EQ(panel.squaresCreated(), 90 * 90);
}

TEST(DrawPanel, RefusesHugeGridsAndPitchesOffTheGrid) {
  EXPECT_THROW(DrawPanel(kSpan, DrawPanel::MAX_CELLS + 1, 10), game::track_editor::TrackEditorError);
  EXPECT_THROW(DrawPanel(kSpan, 0, 10), game::track_editor::TrackEditorError);
  EXPECT_THROW(DrawPanel(0), game::track_editor::TrackEditorError);
  EXPECT_THROW(DrawPanel(20), game::track_editor::TrackEditorError);  // 150 is no multiple of 20
  try {
    DrawPanel(kSpan, 1000, 1000);
  } catch (const game::track_editor::TrackEditorError& e) {
    // The text has to contain the limit, so that whoever asked for 1000 by 1000 learns what is
    // allowed.
    EXPECT_NE(std::string(e.what()).find("400"), std::string::npos) << e.what();
  }
}

}  // namespace
