#include "game/screens/event/EventScreens.h"

#include "game/core/UIViewManager.h"
#include "game/screens/event/EventView.h"

namespace game {

void RegisterEventScreens() {
  UIViewManager::RegisterViewClass<EventView>("EventView");
}

}  // namespace game
