#include "game/screens/home/HomeScreens.h"

#include <memory>

#include "game/core/GlobalMenuView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/screens/home/GaragePicture.h"
#include "game/screens/home/HomeScene.h"
#include "game/screens/home/ModelView.h"
#include "game/services/AchievementUtility.h"
#include "game/services/AuthUtility.h"
#include "game/services/Utility.h"

namespace game {

void RegisterHomeScreens() {
  UIViewManager::RegisterViewClass<ModelView>("ModelView");
  SceneFactory::Register(SceneType::Home, [] { return std::make_shared<HomeScene>(); });
  GaragePicture::Register();
  GlobalMenuView::Connect({
      .signedIn = [] { return AuthUtility::AuthFlag(); },
      .showAchievements = [] { AchievementUtility::ShowAchievementsUI(); },
      .chooseCourse = [](const CourseData* course) { Utility::courseData = course; },
  });
}

}  // namespace game
