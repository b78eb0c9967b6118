#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// The prologue of the first start: one popup with a single OK over the title.
class Tutorial0010 : public BaseGameEvent {
 public:
  explicit Tutorial0010(GameEventSceneType sceneType, std::function<void()> onFinish = {});
  void Execute() override;

 private:
  std::function<void()> onFinish_;
};

}  // namespace game
