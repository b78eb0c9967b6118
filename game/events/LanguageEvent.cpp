#include "game/events/LanguageEvent.h"

#include <cstdio>
#include <memory>

#include "engine/core/Ref.h"
#include "game/core/GameSceneManager.h"
#include "game/core/ScreenContracts.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "platform/prefs/DeviceLanguage.h"

namespace game {

LanguageEvent::LanguageEvent(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void LanguageEvent::Execute() {
  auto self = std::static_pointer_cast<LanguageEvent>(shared_from_this());
  GameSceneManager* manager = GameSceneManager::Instance();
  if (manager == nullptr) {
    Finish();
    return;
  }
  manager->StartSequence(SelectLanguageSequence(std::move(self)));
}

engine::Sequence LanguageEvent::SelectLanguageSequence(std::shared_ptr<LanguageEvent> self) {
  self->finish_ = false;
  const platform::SystemLanguage system = platform::DeviceLanguage::Current();
  UIView* view = UIViewManager::Instance().AddView(UIViewName::languageSettingsView, true);
  auto* screen = dynamic_cast<ILanguageScreen*>(view);
  if (screen == nullptr) {
    // Without the screen the device's language stays in use; the first start goes on.
    std::fprintf(stderr, "mowrace: the language screen is missing; the device language is kept\n");
    self->finish_ = true;
  } else {
    engine::Ref<UIView> opened(view);
    std::weak_ptr<LanguageEvent> weak = self;
    screen->Init(
        platform::DeviceLanguage::Name(system),
        [weak, opened] {
          auto event = weak.lock();
          if (!event) return;
          if (event->onFinish_) event->onFinish_();
          if (UIView* v = opened.get()) UIViewManager::Instance().RemoveView(v);
          event->finish_ = true;
        },
        nullptr);
    screen->SetOKOnly();
  }
  auto chosen = engine::WaitUntil([event = self.get()] { return event->finish_; });
  co_await chosen;
  co_await engine::Wait(AFTER_CHOICE_WAIT);
  self->Finish();
}

}  // namespace game
