/*
 * Turns the field grid into weighted cells and finds the cheapest routes between them. The
 * constructor reads the stage once, marks obstacles, measures how far each cell lies from a fence
 * and stores a fixed price for entering it. Solve then runs Dijkstra's algorithm from one origin
 * and leaves costs and parent links behind, which CostTo and PathTo read. Solve must therefore
 * come before either of them, and each new Solve replaces the previous answers.
 */
#include "game/tools/autopilot/RouteFinder.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <queue>

#include "engine/core/GameObject.h"
#include "game/course/Stage.h"

namespace game {

namespace {
constexpr float INF = std::numeric_limits<float>::infinity();
// How far from a fence (in cells) a route starts to pay extra, and how much.
constexpr float WALL_MARGIN = 2.5f;
constexpr float WALL_PENALTY = 6.0f;
constexpr float BARE_PENALTY = 0.6f;
}  // namespace

// Each cell is sampled at its centre, half a unit in from its corner. A cell without a field
// object counts as bare ground and stays passable; only an object on the obstacle layer blocks.
RouteFinder::RouteFinder(const Stage& stage, int obstacleLayer) : width_(stage.width), height_(stage.height) {
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  blocked_.assign(n, 0);
  std::vector<char> bare(n, 0);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const FieldObject* f =
          stage.GetField(glm::vec3(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(y) + 0.5f));
      const size_t i = Index({x, y});
      if (f == nullptr) {
        bare[i] = 1;
      } else if (f->gameObject()->layer() == obstacleLayer) {
        blocked_[i] = 1;
      }
    }
  }
  // Distance to the nearest fence or grid edge, by breadth-first search over the eight neighbours.
  std::vector<int> wall(n, std::numeric_limits<int>::max());
  std::deque<glm::ivec2> queue;
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) {
      const bool edge = x == 0 || y == 0 || x == width_ - 1 || y == height_ - 1;
      if (blocked_[Index({x, y})] || edge) {
        // A fence is at distance 0 and an open edge cell at 1, as if a fence stood just outside
        // the grid. The two kinds are queued mixed, so a cell may first get too high a distance;
        // the test below lets a shorter one replace it and queues the cell again.
        wall[Index({x, y})] = blocked_[Index({x, y})] ? 0 : 1;
        queue.push_back({x, y});
      }
    }
  }
  while (!queue.empty()) {
    const glm::ivec2 c = queue.front();
    queue.pop_front();
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const glm::ivec2 m = c + glm::ivec2(dx, dy);
        if (!Inside(m) || wall[Index(m)] <= wall[Index(c)] + 1) continue;
        wall[Index(m)] = wall[Index(c)] + 1;
        queue.push_back(m);
      }
    }
  }
  cellCost_.assign(n, 1.0f);
  for (size_t i = 0; i < n; ++i) {
    const float d = static_cast<float>(wall[i]);
    // Beside a fence (distance 1) grass costs 1 + 6 * 1.5 = 10, at distance 2 it costs 4, and from
    // 3 on just 1. Bare ground adds 0.6. No price falls below 1, and Dijkstra's algorithm needs
    // that no price is negative.
    cellCost_[i] = 1.0f + WALL_PENALTY * std::max(0.0f, WALL_MARGIN - d) + (bare[i] ? BARE_PENALTY : 0.0f);
  }
}

bool RouteFinder::Passable(glm::ivec2 c) const {
  return Inside(c) && !blocked_[Index(c)];
}

// Searches square rings of growing radius, so nearness counts a diagonal step as one. Within a
// ring the first hit in scan order wins. When nothing passable is found the cell comes back
// unchanged, and a Solve from it reaches nothing.
glm::ivec2 RouteFinder::NearestPassable(glm::ivec2 cell) const {
  if (Passable(cell)) return cell;
  for (int r = 1; r < std::max(width_, height_); ++r) {
    for (int dy = -r; dy <= r; ++dy) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
        if (Passable(cell + glm::ivec2(dx, dy))) return cell + glm::ivec2(dx, dy);
      }
    }
  }
  return cell;
}

void RouteFinder::Solve(glm::ivec2 from) {
  const size_t n = blocked_.size();
  cost_.assign(n, INF);
  parent_.assign(n, -1);
  if (!Passable(from)) return;
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  cost_[Index(from)] = 0.0f;
  open.push({0.0f, static_cast<int>(Index(from))});
  while (!open.empty()) {
    const auto [c, i] = open.top();
    open.pop();
    // A cell is pushed again whenever its cost drops, and the older entries stay in the queue. An
    // entry dearer than the recorded cost is such a leftover.
    if (c > cost_[static_cast<size_t>(i)]) continue;
    const glm::ivec2 p(i % width_, i / width_);
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        const glm::ivec2 m = p + glm::ivec2(dx, dy);
        if (!Passable(m)) continue;
        // No squeezing diagonally between two fence corners.
        if (dx != 0 && dy != 0 && (!Passable(p + glm::ivec2(dx, 0)) || !Passable(p + glm::ivec2(0, dy))))
          continue;
        const float step = (dx != 0 && dy != 0) ? 1.41421356f : 1.0f;
        // The price is that of the cell being entered, so the origin is free. A diagonal step into
        // a cell priced 10 adds about 14.14.
        const float next = c + step * cellCost_[Index(m)];
        if (next < cost_[Index(m)]) {
          cost_[Index(m)] = next;
          parent_[Index(m)] = i;
          open.push({next, static_cast<int>(Index(m))});
        }
      }
    }
  }
}

float RouteFinder::CostTo(glm::ivec2 cell) const {
  return Inside(cell) ? cost_[Index(cell)] : INF;
}

std::vector<glm::vec2> RouteFinder::PathTo(glm::ivec2 to) const {
  std::vector<glm::vec2> path;
  if (!Inside(to) || cost_[Index(to)] == INF) return path;
  // Follows the parents back from the target. The origin's parent is -1, which ends the walk, and
  // the points are then put in driving order.
  for (int i = static_cast<int>(Index(to)); i >= 0; i = parent_[static_cast<size_t>(i)])
    path.emplace_back(static_cast<float>(i % width_) + 0.5f, static_cast<float>(i / width_) + 0.5f);
  std::reverse(path.begin(), path.end());
  // A staircase of cell centres makes a mower weave; a few passes of neighbour averaging round it off.
  for (int pass = 0; pass < 4 && path.size() > 2; ++pass) {
    // Each pass reads the old points and writes to a copy, so no average uses a value already
    // smoothed. The two ends stay put. The corner (0.5, 0.5), (1.5, 0.5), (1.5, 1.5) has its
    // middle point moved to (1.25, 0.75).
    std::vector<glm::vec2> smooth = path;
    for (size_t k = 1; k + 1 < path.size(); ++k)
      smooth[k] = (path[k - 1] + path[k] * 2.0f + path[k + 1]) * 0.25f;
    path = std::move(smooth);
  }
  return path;
}

}  // namespace game
