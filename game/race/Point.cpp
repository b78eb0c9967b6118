#include "game/race/Point.h"

#include "engine/core/GameObject.h"
#include "game/mower/LawnMower.h"

namespace game {

namespace {

sim::ZoneBox BoxOf(const engine::Ref<BoxZone>& zone) {
  // A missing zone can never be entered, so a course scene without it never counts a lap.
  const BoxZone* box = zone.get();
  if (box == nullptr) return {glm::vec3(1.0f), glm::vec3(0.0f)};
  return {box->Min(), box->Max()};
}

}  // namespace

void Point::Init() {
  passedGoal = false;
  currentLap = 0;
  rule_.zones = {BoxOf(point0), BoxOf(point1), BoxOf(point2), BoxOf(goal)};
  rule_.maxLap = maxLap;
  rule_.Init();
  Unsubscribe();
  if (LawnMower* m = mower.get()) {
    engine::Ref<Point> self(this);
    subscribed_ = mower;
    token_ = m->stepped.Subscribe([self](sim::StepInput) {
      if (Point* p = self.get()) p->Check();
    });
  }
}

void Point::Check() {
  const LawnMower* m = mower.get();
  if (m == nullptr || passedGoal) return;
  const sim::LapRule::Event event = rule_.Step(m->transform().position());
  if (onZone && rule_.seenZone() >= 0) onZone(rule_.currentLap(), rule_.seenZone());
  if (event != sim::LapRule::Event::None && onPass) onPass(rule_.passedLap());
  currentLap = rule_.currentLap();
  passedGoal = rule_.finished();
}

void Point::OnDestroy() {
  Unsubscribe();
}

void Point::Unsubscribe() {
  if (LawnMower* m = subscribed_.get()) m->stepped.Unsubscribe(token_);
  subscribed_ = {};
  token_ = 0;
}

}  // namespace game
