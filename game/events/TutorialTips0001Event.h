#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// The tips view with the home tips shown on the first home visit (group 1). Closing the last page completes
// the event; the completion action is kept but, as for every tips event, not run.
class TutorialTips0001Event : public BaseGameEvent {
 public:
  explicit TutorialTips0001Event(GameEventSceneType sceneType, std::function<void()> onFinish = {});
  void Execute() override;

 private:
  std::function<void()> onFinish_;
};

}  // namespace game
