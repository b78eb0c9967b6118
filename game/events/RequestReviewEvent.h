#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// Asks for a store review once per installation, after a race's result. It completes at once, whether
// it asked or not: the review question stays up on its own and nobody waits for its answer.
class RequestReviewEvent : public BaseGameEvent {
 public:
  RequestReviewEvent(GameEventSceneType sceneType, std::function<void()> onFinish);

  void Execute() override;

 private:
  void OnFinish();

  std::function<void()> onFinish_;
};

}  // namespace game
