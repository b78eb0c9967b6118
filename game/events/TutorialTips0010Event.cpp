#include "game/events/TutorialTips0010Event.h"

#include <memory>

#include "game/data/GamePlayerPrefs.h"
#include "game/events/TipsEventPages.h"

namespace game {

TutorialTips0010Event::TutorialTips0010Event(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void TutorialTips0010Event::Execute() {
  auto self = std::static_pointer_cast<TutorialTips0010Event>(shared_from_this());
  if (!OpenTipsGroup(TipsGroup::Tips_0010, [self] { self->Finish(); })) {
    Finish();
    return;
  }
  GamePlayerPrefs::SawTutorialTips(static_cast<int>(TipsGroup::Tips_0010));
}

}  // namespace game
