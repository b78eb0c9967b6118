#include "game/events/TutorialTips0001Event.h"

#include <memory>

#include "game/events/TipsEventPages.h"

namespace game {

TutorialTips0001Event::TutorialTips0001Event(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void TutorialTips0001Event::Execute() {
  auto self = std::static_pointer_cast<TutorialTips0001Event>(shared_from_this());
  // No pages to show must not hold up the events queued after this one.
  if (!OpenTipsGroup(TipsGroup::Tips_0001, [self] { self->Finish(); })) Finish();
}

}  // namespace game
