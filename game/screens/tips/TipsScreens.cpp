#include "game/screens/tips/TipsScreens.h"

#include "game/core/UIViewManager.h"
#include "game/screens/tips/TipsView.h"

namespace game {

void RegisterTipsScreens() {
  UIViewManager::RegisterViewClass<TipsView>("TipsView");
  RegisterTipsPictures();
}

}  // namespace game
