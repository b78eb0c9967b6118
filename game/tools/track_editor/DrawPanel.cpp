#include "game/tools/track_editor/DrawPanel.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/geometric.hpp>

namespace game::track_editor {

namespace {

int CheckedSpan(int gridSpan) {
  if (gridSpan < 1 || DrawPanel::MIN_X % gridSpan != 0 || DrawPanel::MIN_Y % gridSpan != 0)
    throw TrackEditorError(
        fmt::format("a grid pitch of {} does not divide the drawing area's corner ({}, {})", gridSpan,
                    DrawPanel::MIN_X, DrawPanel::MIN_Y));
  return gridSpan;
}

// Checks the pitch itself because the constructor below evaluates its arguments in no fixed order,
// so this division could otherwise run before the check.
int CellsAcross(int from, int to, int span) {
  span = CheckedSpan(span);
  return (to - from + span - 1) / span;
}

}  // namespace

DrawPanel::DrawPanel(int gridSpan)
    : DrawPanel(CheckedSpan(gridSpan), CellsAcross(MIN_X, MAX_X, gridSpan),
                CellsAcross(MIN_Y, MAX_Y, gridSpan)) {
  maxX_ = MAX_X;
  maxY_ = MAX_Y;
}

DrawPanel::DrawPanel(int gridSpan, int columns, int rows) : gridSpan_(CheckedSpan(gridSpan)) {
  // This also limits the standard area: a pitch of 2 divides the corner but needs 450 columns,
  // more than MAX_CELLS, and is refused.
  if (columns < 1 || rows < 1 || columns > MAX_CELLS || rows > MAX_CELLS)
    throw TrackEditorError(fmt::format("the editor paints grids of 1 to {} squares each way, not {} by {}",
                                       MAX_CELLS, columns, rows));
  columns_ = columns;
  rows_ = rows;
  maxX_ = MIN_X + columns * gridSpan_;
  maxY_ = MIN_Y + rows * gridSpan_;
  squares_.assign(static_cast<size_t>(columns_ * rows_), Info{});
  exists_.assign(static_cast<size_t>(columns_ * rows_), false);
}

void DrawPanel::Start() {
  const Colour field = DrawCategory::SwatchColour(Category::Field);
  for (int x = MIN_X; x < maxX_; x += gridSpan_) {
    for (int y = MIN_Y; y < maxY_; y += gridSpan_) Paint({x, y}, Category::Field, field);
  }
}

// Rounds down to a multiple of the pitch for positions at or above zero: at pitch 10, (407.9, 153)
// becomes (400, 150).
glm::ivec2 DrawPanel::Snap(glm::vec2 p) const {
  const int x = static_cast<int>(p.x);
  const int y = static_cast<int>(p.y);
  return {x - x % gridSpan_, y - y % gridSpan_};
}

const DrawPanel::Info* DrawPanel::At(glm::ivec2 corner) const {
  if (!Inside(corner)) return nullptr;
  return Cell((corner.x - MIN_X) / gridSpan_, (corner.y - MIN_Y) / gridSpan_);
}

const DrawPanel::Info* DrawPanel::Cell(int col, int row) const {
  if (col < 0 || row < 0 || col >= columns_ || row >= rows_) return nullptr;
  const size_t i = static_cast<size_t>(col + row * columns_);
  return exists_[i] ? &squares_[i] : nullptr;
}

void DrawPanel::Paint(glm::ivec2 corner, Category kind, Colour colour) {
  if (!Inside(corner)) return;
  // Corners of strokes are snapped to multiples of the pitch, which the area's corner is too.
  const size_t i =
      static_cast<size_t>((corner.x - MIN_X) / gridSpan_ + (corner.y - MIN_Y) / gridSpan_ * columns_);
  if (recording_) pending_.push_back(Change{i, exists_[i], squares_[i], Info{kind, colour}});
  Set(i, true, Info{kind, colour});
}

// The only place that changes whether a square exists, which keeps the created count right through
// painting, undo and redo.
void DrawPanel::Set(size_t index, bool exists, const Info& info) {
  if (exists_[index] != exists) {
    exists_[index] = exists;
    created_ += exists ? 1 : -1;
  }
  squares_[index] = info;
}

bool DrawPanel::Undo() {
  if (!CanUndo()) return false;
  const std::vector<Change> stroke = std::move(undo_.back());
  undo_.pop_back();
  // One stroke can change a square several times, first by the line and then by the brush. Going
  // backwards makes the oldest state the last one restored.
  for (auto it = stroke.rbegin(); it != stroke.rend(); ++it) Set(it->index, it->existed, it->before);
  redo_.push_back(stroke);
  return true;
}

bool DrawPanel::Redo() {
  if (!CanRedo()) return false;
  const std::vector<Change> stroke = std::move(redo_.back());
  redo_.pop_back();
  // Runs forwards so that the latest change to a square wins. The undo list needs no trimming
  // here, since the stroke being returned was taken from it.
  for (const Change& c : stroke) Set(c.index, true, c.after);
  undo_.push_back(stroke);
  return true;
}

// The corner is remembered even when it lies outside the area, because a wide brush around it may
// still reach inside.
void DrawPanel::StrokeCell(glm::vec2 q, Category kind, Colour colour) {
  const glm::ivec2 c = Snap(q);
  Paint(c, kind, colour);
  cachedPos_.push_back(c);
}

void DrawPanel::Draw(glm::vec2 p, int drawSize, Category kind, Colour colour) {
  if (drawSize < 1) return;
  recording_ = true;
  const glm::ivec2 g = Snap(p);
  if (isDrawing_ && g != prevGridPosition_) {
    // Fill the gap between two fast touch samples, one canvas unit at a time, back toward the last one.
    const glm::vec2 v = glm::vec2(prevGridPosition_ - g);
    const glm::vec2 u = glm::normalize(v);
    // From 400 to 430 at pitch 10 the distance is 30, so n is 29 and the points 430 down to 402
    // snap to 430, 420, 410 and 400. The branch requires two different corners, so the vector
    // normalized above is never zero.
    const int n = static_cast<int>(std::ceil(glm::length(v) - 1.0f));
    for (int i = 0; i < n; ++i) StrokeCell(glm::vec2(g) + u * static_cast<float>(i), kind, colour);
  } else {
    StrokeCell(glm::vec2(g), kind, colour);
    isDrawing_ = true;
  }
  prevGridPosition_ = g;
}

void DrawPanel::DrawEnd(int drawSize, Category kind, Colour colour) {
  // An odd size is centred on the stroke cell; an even one reaches a cell further toward smaller x and y.
  const int h = gridSpan_ * (drawSize / 2);
  // At pitch 10, size 3 gives h = 10 and e = 20, covering offsets -10, 0 and 10. Size 2 gives 10
  // and 10, covering -10 and 0. Size 0 covers nothing.
  const int e = drawSize % 2 != 0 ? h + gridSpan_ : h;
  for (auto it = cachedPos_.rbegin(); it != cachedPos_.rend(); ++it) {
    const glm::ivec2 c = *it;
    for (int x = c.x - h; x < c.x + e; x += gridSpan_) {
      for (int y = c.y - h; y < c.y + e; y += gridSpan_) Paint({x, y}, kind, colour);
    }
  }
  cachedPos_.clear();
  isDrawing_ = false;
  recording_ = false;
  // A stroke that changed no square inside the area adds no undo entry and keeps what can be
  // redone.
  if (!pending_.empty()) {
    undo_.push_back(std::move(pending_));
    if (undo_.size() > MAX_UNDO) undo_.erase(undo_.begin());
    redo_.clear();
  }
  pending_.clear();
}

TrackEditorPanel::TrackEditorPanel(DrawPanel& panel, DrawCategory& category, DrawSize& size,
                                   float canvasScale)
    : panel_(panel), category_(category), size_(size), canvasScale_(canvasScale > 0.0f ? canvasScale : 1.0f) {
  RefreshOutline();
}

void TrackEditorPanel::RefreshOutline() {
  outline_.colour = category_.GetCategoryColor();
  // The outline uses the fractional size while painting truncates it: size 2.5 at pitch 10 shows
  // 25 units but paints two squares.
  outline_.size = size_.GetSize() * static_cast<float>(panel_.gridSpan());
}

void TrackEditorPanel::DrawPoint(glm::vec2 screen) {
  panel_.Draw(screen / canvasScale_, static_cast<int>(size_.GetSize()), category_.GetCategory(),
              category_.GetCategoryColor());
}

// If the drawing finger lifts first, the second one keeps its own slot and does not take over; the
// next finger to come down draws. A third finger is ignored.
void TrackEditorPanel::TouchDown(int finger, glm::vec2 screen) {
  if (slots_[0] == NO_FINGER) {
    slots_[0] = finger;
    outline_.position = screen / canvasScale_;
    outline_.shown = true;
    DrawPoint(screen);
  } else if (slots_[1] == NO_FINGER) {
    slots_[1] = finger;
  }
}

void TrackEditorPanel::Drag(int finger, glm::vec2 screen) {
  if (finger != slots_[0] || finger == NO_FINGER) return;
  outline_.position = screen / canvasScale_;
  DrawPoint(screen);
}

void TrackEditorPanel::TouchUp(int finger) {
  if (finger == NO_FINGER) return;
  if (finger == slots_[0]) {
    // Size and kind are read at the moment of lifting, so a change made during the stroke applies
    // to the widened pass. DrawEnd also resets the stroke when the size is below 1.
    panel_.DrawEnd(static_cast<int>(size_.GetSize()), category_.GetCategory(), category_.GetCategoryColor());
    outline_.shown = false;
    slots_[0] = NO_FINGER;
  } else if (finger == slots_[1]) {
    slots_[1] = NO_FINGER;
  }
}

// The outline holds copies of size and colour, so it must be refreshed after each change to
// either.
void TrackEditorPanel::OnDrawSizeChanged(float slider) {
  size_.SetSlider(slider);
  RefreshOutline();
}

void TrackEditorPanel::OnDrawCategoryChanged(DrawCategory::Category clicked) {
  category_.OnDrawCategoryChanged(clicked);
  RefreshOutline();
}

}  // namespace game::track_editor
