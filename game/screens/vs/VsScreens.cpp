#include "game/screens/vs/VsScreens.h"

#include <memory>

#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/screens/vs/VSLobbyView.h"
#include "game/screens/vs/VSRoomScene.h"
#include "game/screens/vs/VSRoomView.h"
#include "game/screens/vs/VsRankingView.h"

namespace game {

void RegisterVsScreens() {
  UIViewManager::RegisterViewClass<VSLobbyView>("VSLobbyView");
  UIViewManager::RegisterViewClass<VSRoomView>("VSRoomView");
  UIViewManager::RegisterViewClass<VsRankingView>("VsRankingView");
  UIViewManager::RegisterViewClass<VsRankingItem>("VsRankingItem");
  SceneFactory::Register(SceneType::VSRoom, [] { return std::make_shared<VSRoomScene>(); });
}

}  // namespace game
