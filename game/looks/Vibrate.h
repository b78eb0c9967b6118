#pragma once

#include "engine/core/Component.h"

namespace game {

// Shakes the engine block up and down at a constant speed between two heights, so an idling mower
// looks alive. A disabled one stops where it is.
class Vibrate : public engine::Component {
 public:
  float vibrateRange = 100.0f;
  float vibrateSpeed = 0.0f;
  float initPosition = 0.0f;
  float newPosition = 0.0f;
  float minPosition = 0.0f;
  float maxPosition = 0.0f;
  bool directionToggle = false;

  // One frame of `dt` seconds; Update runs it with the frame time.
  void Step(float dt);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace game
