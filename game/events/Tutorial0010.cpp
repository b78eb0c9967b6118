#include "game/events/Tutorial0010.h"

#include <memory>

#include "game/events/TutorialPopup.h"

namespace game {

Tutorial0010::Tutorial0010(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void Tutorial0010::Execute() {
  auto self = std::static_pointer_cast<Tutorial0010>(shared_from_this());
  const bool opened = OpenTutorialPopup("prologue_title", "prologue_desc", [self] {
    if (self->onFinish_) self->onFinish_();
    self->Finish();
  });
  // Without its popup the prologue cannot be confirmed; let the first start go on rather than stall.
  if (!opened) {
    if (onFinish_) onFinish_();
    Finish();
  }
}

}  // namespace game
