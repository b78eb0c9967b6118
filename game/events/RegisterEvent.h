#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// The name registration of the first start: opens "registerView" over the title and completes when the
// view reports the user creation's result, whatever it was. Completing records the progress Prologue,
// closes the view and shows the stored name on the global menu. A failed registration stores no user
// id, so the next start asks again.
class RegisterEvent : public BaseGameEvent {
 public:
  explicit RegisterEvent(GameEventSceneType sceneType, std::function<void()> onFinish = {});
  void Execute() override;

 private:
  void Complete();
  std::function<void()> onFinish_;
};

}  // namespace game
