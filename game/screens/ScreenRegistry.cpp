#include "game/screens/ScreenRegistry.h"

#include "game/screens/course/CourseScreens.h"
#include "game/screens/event/EventScreens.h"
#include "game/screens/garage/GarageScreens.h"
#include "game/screens/home/HomeScreens.h"
#include "game/screens/ranking/RankingScreens.h"
#include "game/screens/result/ResultScreens.h"
#include "game/screens/title/TitleScreens.h"
#include "game/screens/vs/VsScreens.h"
#include "game/screens/watch/WatchScreens.h"

namespace game {

void RegisterScreens() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterResultScreens();
  RegisterCourseScreens();
  RegisterHomeScreens();
  RegisterTitleScreens();
  RegisterRankingScreens();
  RegisterGarageScreens();
  RegisterEventScreens();
  RegisterVsScreens();
  RegisterWatchScreens();
}

}  // namespace game
