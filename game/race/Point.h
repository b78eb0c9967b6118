#pragma once

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/base/Event.h"
#include "game/course/BoxZone.h"
#include "sim/mower/StepInput.h"
#include "sim/race/LapRule.h"

namespace game {

class LawnMower;

// Counts laps with the race rule the server re-drives runs with (sim::LapRule): after every fixed
// step of the mower, the zone that is due is tested against where the step left it.
class Point : public engine::Component {
 public:
  engine::Ref<LawnMower> mower;
  engine::Ref<BoxZone> point0;
  engine::Ref<BoxZone> point1;
  engine::Ref<BoxZone> point2;
  engine::Ref<BoxZone> goal;
  int currentLap = 0;
  std::function<void(int lap)> onPass;
  // Called after the fixed step that finds the mower inside the zone that was due: zone 0–2 the checkpoints,
  // 3 the goal.
  std::function<void(int lap, int zone)> onZone;
  bool passedGoal = false;
  int maxLap = 3;

  // Restarts the count from lap 0 with the zones and the mower as they are now.
  void Init();
  // One fixed step of the mower is done: test the due zone against its position.
  void Check();

 protected:
  void OnDestroy() override;

 private:
  void Unsubscribe();

  sim::LapRule rule_;
  engine::Ref<LawnMower> subscribed_;
  Event<sim::StepInput>::Token token_ = 0;
};

}  // namespace game
