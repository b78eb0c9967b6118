#pragma once

#include <functional>
#include <limits>

#include "game/core/sound/ButtonSE.h"

namespace game {

// What a button click does: the handler, the click sound and a lock against double presses. The lock
// runs on real time, so a paused race (time scale 0) cannot turn it off.
class ButtonAction {
 public:
  static constexpr float DEFAULT_INTERVAL = 1.0f;

  ButtonAction(std::function<void()> action, ButtonSE se = ButtonSE::OK, float interval = DEFAULT_INTERVAL);

  // `interactive`: whether the button could be used; a dead button only says so with the Inactive sound.
  void OnAction(bool interactive);
  void SetSE(ButtonSE se) { buttonSE = se; }

  ButtonSE buttonSE;
  float interval;
  // Never pressed: the first press counts however soon after start it comes.
  float prevActionTime = -std::numeric_limits<float>::infinity();
  std::function<void()> onAction;

 private:
  void PlaySE(ButtonSE se);
};

}  // namespace game
