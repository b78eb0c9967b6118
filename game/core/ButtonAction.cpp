#include "game/core/ButtonAction.h"

#include "engine/core/Time.h"
#include "game/core/sound/SE.h"
#include "game/core/sound/SoundManager.h"

namespace game {

ButtonAction::ButtonAction(std::function<void()> action, ButtonSE se, float interval)
    : buttonSE(se), interval(interval), onAction(std::move(action)) {}

void ButtonAction::OnAction(bool interactive) {
  if (!onAction) return;
  float now = static_cast<float>(engine::Time::realtimeSinceStartup());
  // With an interval of 1 and a click accepted at 5.0 s, one at 6.0 is dropped silently and one at
  // 6.1 passes.
  if (now <= prevActionTime + interval) return;
  // Copy first: the handler may close the view that owns this action.
  std::function<void()> action = onAction;
  // Set before the handler runs, after which no member may be touched; dead buttons take the lock
  // too.
  prevActionTime = now;
  if (interactive) {
    PlaySE(buttonSE);
    action();
  } else {
    PlaySE(ButtonSE::Inactive);
  }
}

void ButtonAction::PlaySE(ButtonSE se) {
  SE clip = SE::Ok;
  switch (se) {
    case ButtonSE::OK:
      clip = SE::Ok;
      break;
    case ButtonSE::Cancel:
      clip = SE::Cancel;
      break;
    case ButtonSE::Slide:
      clip = SE::Slide;
      break;
    case ButtonSE::Inactive:
      clip = SE::Inactive;
      break;
  }
  if (SoundManager* sound = SoundManager::Instance()) sound->SE().Play(clip, 1.0f, false);
}

}  // namespace game
