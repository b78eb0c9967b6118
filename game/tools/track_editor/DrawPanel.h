#pragma once

#include <glm/vec2.hpp>
#include <stdexcept>
#include <vector>

#include "game/tools/track_editor/DrawCategory.h"

namespace game::track_editor {

// A grid the editor cannot hold, or a painted course that cannot be saved; the message says why.
class TrackEditorError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The drawing area: a grid of squares, one per grid corner, each painted with a cell kind. Positions
// are canvas units; a square's corner is its lower-left point.
class DrawPanel {
 public:
  using Category = DrawCategory::Category;

  static constexpr int MIN_X = 400;
  static constexpr int MAX_X = 1300;
  static constexpr int MIN_Y = 150;
  static constexpr int MAX_Y = 1050;
  // The most squares the panel holds each way; larger courses are refused when opened.
  static constexpr int MAX_CELLS = 400;
  static constexpr int DEFAULT_GRID_SPAN = 10;

  struct Info {
    Category category = Category::Field;
    Colour colour{};
  };

  // The standard area [MIN_X, MAX_X) by [MIN_Y, MAX_Y). The pitch must divide MIN_X and MIN_Y, so that
  // every snapped corner is one of the grid's squares.
  explicit DrawPanel(int gridSpan = DEFAULT_GRID_SPAN);
  // An area of `columns` by `rows` squares from (MIN_X, MIN_Y), for an opened course.
  DrawPanel(int gridSpan, int columns, int rows);

  int gridSpan() const { return gridSpan_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }
  int maxX() const { return maxX_; }
  int maxY() const { return maxY_; }

  // Creates the whole grid as field in the field swatch's colour.
  void Start();

  // One stroke point at `p` (canvas units) with brush `drawSize`: a one-square line is painted now.
  void Draw(glm::vec2 p, int drawSize, Category kind, Colour colour);
  // The end of the stroke: the brush square is painted around every point of the stroke.
  void DrawEnd(int drawSize, Category kind, Colour colour);

  bool isDrawing() const { return isDrawing_; }
  const std::vector<glm::ivec2>& cachedPos() const { return cachedPos_; }
  glm::ivec2 Snap(glm::vec2 p) const;

  // The square at grid corner `corner`; null outside the area or before it was created.
  const Info* At(glm::ivec2 corner) const;
  // The square in column `col`, row `row` (row 0 at MIN_Y); null before it was created.
  const Info* Cell(int col, int row) const;
  glm::ivec2 CornerOf(int col, int row) const { return {MIN_X + col * gridSpan_, MIN_Y + row * gridSpan_}; }
  // Paints one square, creating it when it is not there yet.
  void Paint(glm::ivec2 corner, Category kind, Colour colour);
  int squaresCreated() const { return created_; }

  // Strokes are undone and redone whole. Nothing is undone while a stroke is in progress; a new stroke
  // drops what was undone. The oldest strokes are forgotten past MAX_UNDO.
  static constexpr size_t MAX_UNDO = 100;
  bool Undo();
  bool Redo();
  bool CanUndo() const { return !isDrawing_ && !undo_.empty(); }
  bool CanRedo() const { return !isDrawing_ && !redo_.empty(); }

 private:
  struct Change {
    size_t index;
    bool existed;
    Info before;
    Info after;
  };
  void Set(size_t index, bool exists, const Info& info);
  bool Inside(glm::ivec2 c) const { return c.x >= MIN_X && c.x < maxX_ && c.y >= MIN_Y && c.y < maxY_; }
  void StrokeCell(glm::vec2 q, Category kind, Colour colour);

  int gridSpan_;
  int columns_;
  int rows_;
  int maxX_;
  int maxY_;
  std::vector<Info> squares_;
  std::vector<bool> exists_;
  int created_ = 0;
  bool isDrawing_ = false;
  glm::ivec2 prevGridPosition_{0, 0};
  std::vector<glm::ivec2> cachedPos_;
  bool recording_ = false;
  std::vector<Change> pending_;
  std::vector<std::vector<Change>> undo_;
  std::vector<std::vector<Change>> redo_;
};

// Touch handling of the editor: the first finger down draws, a second finger is tracked and ignored,
// and the brush outline follows the drawing finger.
class TrackEditorPanel {
 public:
  struct Outline {
    bool shown = false;
    glm::vec2 position{0.0f};
    float size = 0.0f;  // canvas units each way
    Colour colour{};
  };

  TrackEditorPanel(DrawPanel& panel, DrawCategory& category, DrawSize& size, float canvasScale = 1.0f);

  void TouchDown(int finger, glm::vec2 screen);
  void Drag(int finger, glm::vec2 screen);
  void TouchUp(int finger);

  void OnDrawSizeChanged(float slider);
  void OnDrawCategoryChanged(DrawCategory::Category clicked);

  const Outline& outline() const { return outline_; }

 private:
  static constexpr int NO_FINGER = -1;
  void DrawPoint(glm::vec2 screen);
  void RefreshOutline();

  DrawPanel& panel_;
  DrawCategory& category_;
  DrawSize& size_;
  float canvasScale_;
  int slots_[2] = {NO_FINGER, NO_FINGER};
  Outline outline_;
};

}  // namespace game::track_editor
