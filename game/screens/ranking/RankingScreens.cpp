#include "game/screens/ranking/RankingScreens.h"

#include "game/core/UIViewManager.h"
#include "game/screens/ranking/RankingList.h"
#include "game/screens/ranking/RankingView.h"
#include "game/screens/ranking/UserInfoView.h"
#include "game/screens/ranking/UserSearchView.h"

namespace game {

void RegisterRankingScreens() {
  UIViewManager::RegisterViewClass<RankingView>("RankingView");
  UIViewManager::RegisterViewClass<RankingItem>("RankingItem");
  UIViewManager::RegisterViewClass<UserSearchView>("UserSearchView");
  UIViewManager::RegisterViewClass<UserInfoView>("UserInfoView");
}

}  // namespace game
