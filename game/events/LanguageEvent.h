#pragma once

#include <functional>

#include "engine/core/Sequence.h"
#include "game/core/BaseGameEvent.h"

namespace game {

// The language choice of the first start: the language screen opens on the device's language with no
// way out but confirming a choice; the event completes 0.2 s after the choice has been stored.
class LanguageEvent : public BaseGameEvent {
 public:
  static constexpr float AFTER_CHOICE_WAIT = 0.2f;

  explicit LanguageEvent(GameEventSceneType sceneType, std::function<void()> onFinish = {});
  void Execute() override;

 private:
  static engine::Sequence SelectLanguageSequence(std::shared_ptr<LanguageEvent> self);
  std::function<void()> onFinish_;
  bool finish_ = false;
};

}  // namespace game
