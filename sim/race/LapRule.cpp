#include "sim/race/LapRule.h"

namespace sim {

ZoneBox ZoneBox::FromCells(const game::CourseFile::Zone& z) {
  return {glm::vec3(static_cast<float>(z.x0), BOTTOM, static_cast<float>(z.z0)),
          glm::vec3(static_cast<float>(z.x1 + 1), BOTTOM + HEIGHT, static_cast<float>(z.z1 + 1))};
}

void LapRule::Init() {
  lap_ = 0;
  due_ = 0;
  lapPending_ = false;
  finished_ = false;
}

LapRule::Event LapRule::Step(const glm::vec3& position) {
  seenZone_ = -1;
  if (finished_) return Event::None;
  if (lap_ >= maxLap) {
    // No laps to drive: over at the first step, with no lap counted.
    finished_ = true;
    return Event::None;
  }
  Event event = Event::None;
  if (lapPending_) {
    lapPending_ = false;
    lap_ += 1;
    event = Event::Lap;
    if (lap_ >= maxLap) {
      finished_ = true;
      return Event::Finish;
    }
  }
  if (zones[static_cast<size_t>(due_)].Contains(position)) {
    seenZone_ = due_;
    due_ += 1;
    if (due_ == static_cast<int>(zones.size())) {
      due_ = 0;
      lapPending_ = true;
    }
  }
  return event;
}

}  // namespace sim
