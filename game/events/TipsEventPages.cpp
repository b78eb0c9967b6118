#include "game/events/TipsEventPages.h"

#include <vector>

#include "game/core/ScreenContracts.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/DataManager.h"

namespace game {

bool OpenTipsGroup(TipsGroup group, std::function<void()> onClosed) {
  std::vector<TipsData> pages;
  for (const TipsData* page : DataManager::Instance().tipsDataTable.GetByGroupId(group))
    pages.push_back(*page);
  if (pages.empty()) return false;
  auto* tips = dynamic_cast<ITipsScreen*>(UIViewManager::Instance().AddView(UIViewName::tipsView, true));
  if (tips == nullptr) return false;
  tips->Init(std::move(pages), std::move(onClosed));
  return true;
}

}  // namespace game
