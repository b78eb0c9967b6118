#include "game/screens/watch/WatchScreens.h"

#include "game/core/UIViewManager.h"
#include "game/screens/watch/WatchDragArea.h"
#include "game/screens/watch/WatchView.h"

namespace game {

void RegisterWatchScreens() {
  UIViewManager::RegisterViewClass<WatchView>("WatchView");
  UIViewManager::RegisterViewClass<WatchDragArea>("WatchDragArea");
}

}  // namespace game
