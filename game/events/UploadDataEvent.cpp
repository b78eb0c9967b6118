#include "game/events/UploadDataEvent.h"

#include <memory>

#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"

namespace game {

UploadDataEvent::UploadDataEvent(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void UploadDataEvent::Execute() {
  if (GamePlayerPrefs::IsExistUploadOption()) {
    OnFinish();
    return;
  }
  auto* popup = UIViewManager::Instance().AddView<PopupView>(POPUP_VIEW, true);
  if (popup == nullptr) {
    // No question can be asked; the choice stays unasked (uploads allowed) and the queue goes on.
    OnFinish();
    return;
  }
  // The answers hold the event, so it lives until the player has answered.
  std::shared_ptr<BaseGameEvent> self = shared_from_this();
  auto answer = [self](int option) {
    GamePlayerPrefs::SetUploadOption(option);
    static_cast<UploadDataEvent&>(*self).OnFinish();
  };
  popup->Init(
      Localize("upload_data_title"), Localize("upload_data_desc"), [answer] { answer(1); },
      [answer] { answer(0); });
  popup->SetYesNo();
}

void UploadDataEvent::OnFinish() {
  if (onFinish_) onFinish_();
  Finish();
}

}  // namespace game
