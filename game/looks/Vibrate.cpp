/*
 * Moves the object's local height back and forth around the value Start reads, which must run
 * before the first Step.
 */
#include "game/looks/Vibrate.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

void Vibrate::Start() {
  initPosition = newPosition = transform().localPosition().y;
  minPosition = initPosition - vibrateRange;
  maxPosition = initPosition + vibrateRange;
  directionToggle = false;
}

void Vibrate::Update() {
  Step(engine::Time::deltaTime());
}

void Vibrate::Step(float dt) {
  if (newPosition <= minPosition || newPosition >= maxPosition) directionToggle = !directionToggle;
  newPosition += (directionToggle ? 1.0f : -1.0f) * vibrateSpeed * dt;
  // Landing exactly on a limit is what makes the next step turn round.
  newPosition = std::clamp(newPosition, minPosition, maxPosition);
  // Local x and z are set to 0, so any sideways offset belongs on a parent.
  transform().setLocalPosition({0.0f, newPosition, 0.0f});
}

}  // namespace game
