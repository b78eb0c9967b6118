#include "game/events/RegisterEvent.h"

#include <cstdio>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GameDataManager.h"

namespace game {

RegisterEvent::RegisterEvent(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void RegisterEvent::Execute() {
  UIView* view = UIViewManager::Instance().AddView(UIViewName::registerView, true);
  auto* screen = dynamic_cast<IRegisterScreen*>(view);
  if (screen == nullptr) {
    // Nobody can type a name without the view; the first start goes on unregistered and asks again
    // at the next start.
    std::fprintf(stderr, "mowrace: the name entry screen is missing; registration is skipped\n");
    Complete();
    return;
  }
  auto self = std::static_pointer_cast<RegisterEvent>(shared_from_this());
  engine::Ref<UIView> opened(view);
  screen->Init([self, opened](int /*status*/) {
    self->Complete();
    if (UIView* v = opened.get()) UIViewManager::Instance().RemoveView(v);
    if (GameSceneManager* manager = GameSceneManager::Instance())
      if (GlobalMenuView* menu = manager->globalMenuView()) menu->UpdateName();
  });
  screen->SetBgAlpha(0.0f);
}

void RegisterEvent::Complete() {
  if (onFinish_) onFinish_();
  Finish();
  if (data::Player* player = GameDataManager::Instance().player())
    player->tutorial().SetProgress(TutorialProgress::Prologue);
}

}  // namespace game
