#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/course/BoxZone.h"

namespace game {

class LawnMower;

// Counts laps: a lap is the three checkpoints and then the goal, in that order, each seen with the
// mower inside it on some frame. Only the zone that is due is looked at, so cutting across the course
// or crossing the goal early counts nothing.
class Point : public engine::Component {
 public:
  engine::Ref<LawnMower> mower;
  engine::Ref<BoxZone> point0;
  engine::Ref<BoxZone> point1;
  engine::Ref<BoxZone> point2;
  engine::Ref<BoxZone> goal;
  int currentLap = 0;
  std::function<void(int lap)> onPass;
  // Called in the frame the mower is found inside the zone that was due: zone 0–2 the checkpoints, 3 the goal.
  std::function<void(int lap, int zone)> onZone;
  bool passedGoal = false;
  int maxLap = 3;

  // Restarts the count from lap 0.
  void Init();

 private:
  engine::Sequence CheckGoal();
  bool MowerInside(const engine::Ref<BoxZone>& zone) const;

  engine::SequenceHandle check_;
};

}  // namespace game
