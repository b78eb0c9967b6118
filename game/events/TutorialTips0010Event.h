#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// The tips view with the tips after the first race (group 2). The group is marked seen as soon as it opens,
// so quitting with the pages open still counts. Closing the last page completes the event; the completion
// action is kept but not run.
class TutorialTips0010Event : public BaseGameEvent {
 public:
  explicit TutorialTips0010Event(GameEventSceneType sceneType, std::function<void()> onFinish = {});
  void Execute() override;

 private:
  std::function<void()> onFinish_;
};

}  // namespace game
