#pragma once

#include <array>
#include <glm/vec3.hpp>

#include "sim/course/CourseFile.h"

namespace sim {

// An axis-aligned box laid across the track, bounds included.
struct ZoneBox {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};

  bool Contains(const glm::vec3& p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
  }
  // The box over a course file's inclusive cell rectangle. Zones reach from below the ground to well
  // above a mower, so only x and z decide.
  static ZoneBox FromCells(const game::CourseFile::Zone& cells);

  static constexpr float BOTTOM = -1.0f;
  static constexpr float HEIGHT = 3.0f;
};

// Counts laps: a lap is the three checkpoints and then the goal, in that order, each seen with the
// mower inside it after some fixed step. Only the zone that is due is looked at, so cutting across the
// course or crossing the goal early counts nothing. The next zone is first looked at after the step
// that saw one, and a lap counts one step after its goal was seen.
class LapRule {
 public:
  enum class Event { None, Lap, Finish };

  // point0, point1, point2, goal.
  std::array<ZoneBox, 4> zones{};
  int maxLap = 3;

  void Init();
  // The mower stands at `position` after a step. Lap: lap `passedLap()` was just completed; Finish: so
  // was the last one. A rule with no laps to drive is finished after its first step, with no event.
  Event Step(const glm::vec3& position);

  int currentLap() const { return lap_; }
  int passedLap() const { return lap_ - 1; }
  bool finished() const { return finished_; }
  // How many zones of the lap under way were seen (0 to 4).
  int zonesSeen() const { return due_; }
  // The zone the last step saw the mower in (0–2 a checkpoint, 3 the goal), of lap currentLap(); -1 for none.
  int seenZone() const { return seenZone_; }

 private:
  int lap_ = 0;
  int due_ = 0;
  bool lapPending_ = false;
  bool finished_ = false;
  int seenZone_ = -1;
};

}  // namespace sim
