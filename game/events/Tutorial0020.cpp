#include "game/events/Tutorial0020.h"

#include <memory>

#include "game/data/GameDataManager.h"
#include "game/events/TutorialPopup.h"

namespace game {

namespace {
void RecordFirstIntro() {
  if (data::Player* player = GameDataManager::Instance().player())
    player->tutorial().SetProgress(TutorialProgress::FirstIntro);
}
}  // namespace

Tutorial0020::Tutorial0020(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void Tutorial0020::Execute() {
  auto self = std::static_pointer_cast<Tutorial0020>(shared_from_this());
  const bool opened = OpenTutorialPopup("first_intro_title", "first_intro_desc", [self] {
    if (self->onFinish_) self->onFinish_();
    RecordFirstIntro();
    self->Finish();
  });
  if (!opened) {
    if (onFinish_) onFinish_();
    RecordFirstIntro();
    Finish();
  }
}

}  // namespace game
