#include "game/screens/settings/LanguageScreens.h"

#include "game/core/UIViewManager.h"
#include "game/screens/settings/LanguageSettingsView.h"

namespace game {

void RegisterLanguageScreens() {
  UIViewManager::RegisterViewClass<LanguageSettingsView>("LanguageSettingsView");
}

}  // namespace game
