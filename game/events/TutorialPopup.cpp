#include "game/events/TutorialPopup.h"

#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"

namespace game {

bool OpenTutorialPopup(std::string_view titleKey, std::string_view textKey, std::function<void()> onOk) {
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return false;
  popup->Init(Localize(titleKey), Localize(textKey), std::move(onOk), nullptr);
  popup->SetOk();
  popup->SetBgAlpha(0.0f);
  return true;
}

}  // namespace game
