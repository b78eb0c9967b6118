#include "game/screens/vs/VSLobbyView.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/CustomButton.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/Constants.h"
#include "game/online/VSRaceManager.h"
#include "game/screens/vs/VsRankingView.h"

namespace game {

void VSLobbyView::Bind(engine::LayoutBinder& b) {
  canvasGroup = b.Require<engine::CanvasGroup>("", "CanvasGroup");
  randomMatchButton = b.Require<CustomButton>("Panel/RandomMatchButton", "CustomButton");
  vsRankingButton = b.Require<CustomButton>("Panel/VsRankingButton", "CustomButton");
  coinValue = b.Require<UIText>("Panel/Fee/Value", "UIText");
}

void VSLobbyView::Awake() {
  SetSortOrder(UIViewSortOrder::VS_LAYER);
}

void VSLobbyView::Init(std::function<void()> goVSRoom, std::function<void()>) {
  onGoVSRoom = std::move(goVSRoom);
  if (randomMatchButton != nullptr)
    randomMatchButton->onClickAction.emplace([this] { OnEnterVSRoom(); }, ButtonSE::OK, 1.0f);
  if (vsRankingButton != nullptr)
    vsRankingButton->onClickAction.emplace([this] { OnVSRanking(); }, ButtonSE::OK, 1.0f);
  if (coinValue != nullptr) coinValue->setText(GlobalMenuView::FormatCoin(Constants::VS_COST));
}

void VSLobbyView::OnEnterVSRoom() {
  if (!VSRaceManager::CanPayEntryFee()) {
    // Short of the fee: no search, and the player is told why.
    lackOfCoin_ = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
    if (PopupView* popup = lackOfCoin_.get()) {
      popup->Init(Localize("shop_buy_fail_title"),
                  fmt::format(fmt::runtime(Localize("vs_lack_of_coin")), Constants::VS_COST), nullptr,
                  nullptr);
      popup->SetOk();
      popup->SetTextAlign(PopupView::Layout::Center);
    }
    return;
  }
  if (onGoVSRoom) onGoVSRoom();
}

PopupView* VSLobbyView::lackOfCoinPopup() const {
  return lackOfCoin_.get();
}

void VSLobbyView::OnVSRanking() {
  UIViewManager& views = UIViewManager::Instance();
  vsRankingView = views.AddView<VsRankingView>(UIViewName::vsRankingView, true);
  VsRankingView* view = vsRankingView.get();
  if (view == nullptr) return;
  view->Init([this] {
    if (VsRankingView* open = vsRankingView.get()) UIViewManager::Instance().RemoveView(open);
    vsRankingView.reset();
  });
}

}  // namespace game
