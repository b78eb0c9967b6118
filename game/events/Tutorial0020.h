#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// The first introduction, for a player who is registered but has not been through the tutorial: one
// popup with a single OK; confirming it records the progress FirstIntro.
class Tutorial0020 : public BaseGameEvent {
 public:
  explicit Tutorial0020(GameEventSceneType sceneType, std::function<void()> onFinish = {});
  void Execute() override;

 private:
  std::function<void()> onFinish_;
};

}  // namespace game
