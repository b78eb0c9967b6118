#include "game/race/Point.h"

#include "engine/core/GameObject.h"
#include "game/mower/LawnMower.h"

namespace game {

void Point::Init() {
  passedGoal = false;
  currentLap = 0;
  if (check_.running()) StopSequence(check_);
  check_ = StartSequence(CheckGoal());
}

bool Point::MowerInside(const engine::Ref<BoxZone>& zone) const {
  BoxZone* box = zone.get();
  LawnMower* m = mower.get();
  return box != nullptr && m != nullptr && box->Contains(m->transform().position());
}

engine::Sequence Point::CheckGoal() {
  co_await engine::NextFrame();
  const engine::Ref<BoxZone>* order[] = {&point0, &point1, &point2, &goal};
  while (currentLap < maxLap) {
    for (int zone = 0; zone < 4; ++zone) {
      // One test per frame against where the mower is this frame; the next zone is first tested in
      // the frame after this one succeeds.
      while (!MowerInside(*order[zone])) co_await engine::NextFrame();
      if (onZone) onZone(currentLap, zone);
      co_await engine::NextFrame();
    }
    if (onPass) onPass(currentLap);
    currentLap += 1;
  }
  passedGoal = true;
}

}  // namespace game
