/*
 * Shows a yes/no question about rating the game and opens the store page on yes. The store
 * identifiers are read from the settings once, at construction, so the services must be installed
 * before the first use.
 */
#include "game/services/ReviewManager.h"

#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/services/PlatformServices.h"
#include "platform/share/UrlOpener.h"

namespace game {

ReviewManager::ReviewManager() {
  const auto& share = PlatformServices::Current().settings.share;
  appleID = share.appleId;
  androidPackageName = share.androidPackageName;
}

std::string ReviewManager::StorePage() const {
  // Works on a copy, so putting in this object's package name leaves the shared settings
  // unchanged.
  platform::ServiceSettings::Share share = PlatformServices::Current().settings.share;
  share.androidPackageName = androidPackageName;
  return share.StorePage();
}

void ReviewManager::RequestReviewInApp() {
  ShowRequestReview(
      [page = StorePage()] {
        if (auto& opener = PlatformServices::Current().urlOpener) opener->Open(page);
      },
      nullptr);
}

void ReviewManager::ShowRequestReview(std::function<void()> onOk, std::function<void()> onNo) {
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  // Without a popup neither callback runs.
  if (popup == nullptr) return;
  popup->Init(Localize("app_review_title"), Localize("app_review_desc"), std::move(onOk), std::move(onNo));
}

}  // namespace game
