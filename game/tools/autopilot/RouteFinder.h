#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace game {

class Stage;

// Shortest drivable routes over a course's field grid. Cells next to a fence cost more, so routes keep
// to the middle of the track where a mower has room to turn; bare ground costs a little more than
// grass because it slows the mower down.
class RouteFinder {
 public:
  RouteFinder(const Stage& stage, int obstacleLayer);

  int width() const { return width_; }
  int height() const { return height_; }
  bool Passable(glm::ivec2 cell) const;
  // The passable cell nearest to `cell` (itself when passable).
  glm::ivec2 NearestPassable(glm::ivec2 cell) const;

  // Route costs from `from` to every cell; unreachable cells cost infinity.
  void Solve(glm::ivec2 from);
  float CostTo(glm::ivec2 cell) const;
  // Cell centres from the solved origin to `to`, smoothed; empty when unreachable.
  std::vector<glm::vec2> PathTo(glm::ivec2 to) const;

 private:
  size_t Index(glm::ivec2 c) const { return static_cast<size_t>(c.x + c.y * width_); }
  bool Inside(glm::ivec2 c) const { return c.x >= 0 && c.y >= 0 && c.x < width_ && c.y < height_; }

  int width_;
  int height_;
  std::vector<char> blocked_;
  std::vector<float> cellCost_;
  std::vector<float> cost_;
  std::vector<int> parent_;
};

}  // namespace game
