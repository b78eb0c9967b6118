#pragma once

#include <functional>

#include "game/core/BaseGameEvent.h"

namespace game {

// Asks once whether race data may be uploaded: the first home visit opens the question, the answer is
// stored (1 yes, 0 no) and every later visit completes at once. Settings can change the answer later.
class UploadDataEvent : public BaseGameEvent {
 public:
  // The question has a popup of its own, so a shared popup opened meanwhile cannot take its answers.
  static constexpr const char* POPUP_VIEW = "PopupView";

  UploadDataEvent(GameEventSceneType sceneType, std::function<void()> onFinish);

  void Execute() override;

 private:
  void OnFinish();

  std::function<void()> onFinish_;
};

}  // namespace game
