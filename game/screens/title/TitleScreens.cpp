#include "game/screens/title/TitleScreens.h"

#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/screens/settings/LanguageScreens.h"
#include "game/screens/tips/TipsScreens.h"
#include "game/screens/title/RegisterView.h"
#include "game/screens/title/TitleScene.h"
#include "game/screens/title/TitleView.h"

namespace game {

void RegisterTitleScreens() {
  UIViewManager::RegisterViewClass<TitleView>("TitleView");
  UIViewManager::RegisterViewClass<RegisterView>("RegisterView");
  SceneFactory::Register(SceneType::Title, [] { return std::make_shared<TitleScene>(); });
  RegisterTitlePictures();
  RegisterTipsScreens();
  RegisterLanguageScreens();
}

}  // namespace game
