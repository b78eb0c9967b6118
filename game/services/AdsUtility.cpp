#include "game/services/AdsUtility.h"

#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/services/PlatformServices.h"
#include "platform/ads/RewardedVideoService.h"

namespace game {

platform::RewardedVideoService* AdsUtility::rewardBasedVideo = nullptr;
std::function<void()> AdsUtility::onSuccess;
std::function<void()> AdsUtility::onFailure;
bool AdsUtility::loadedAds = false;
bool AdsUtility::isRewarded = false;
bool AdsUtility::isClosed = false;
std::string AdsUtility::popupTitle;

void AdsUtility::Init() {
  PlatformServices& services = PlatformServices::Current();
  // A borrowed pointer: PlatformServices keeps ownership.
  rewardBasedVideo = services.ads.get();
  if (rewardBasedVideo == nullptr) return;
  rewardBasedVideo->Initialize(services.settings.ads.appId);
  platform::RewardedVideoService::Events events;
  events.loaded = [] { loadedAds = true; };
  events.failedToLoad = [](const std::string&) { loadedAds = false; };
  events.rewarded = [](const std::string&, double) { isRewarded = true; };
  events.closed = [] { HandleClosed(); };
  events.leftApplication = [] { HandleLeftApplication(); };
  // Handlers go in before the first load, so its outcome can't be missed.
  rewardBasedVideo->SetEvents(std::move(events));
  RequestRewardBasedVideo();
}

void AdsUtility::RequestRewardBasedVideo() {
  if (rewardBasedVideo != nullptr) rewardBasedVideo->Load(PlatformServices::Current().settings.ads.unitId);
}

bool AdsUtility::IsReady() {
  return rewardBasedVideo != nullptr && rewardBasedVideo->IsLoaded();
}

void AdsUtility::Report(bool success) {
  // The callback is taken out and both slots are emptied before it runs. A second event for the
  // same show then finds nothing to call, and a callback that starts another ShowAds keeps its new
  // pair.
  std::function<void()> callback = success ? std::move(onSuccess) : std::move(onFailure);
  onSuccess = nullptr;
  onFailure = nullptr;
  if (callback) callback();
}

void AdsUtility::HandleClosed() {
  // Set before Report, because the callback may go straight to ShowFailedAds, which reads it. The
  // reward event has to arrive before this one to count as success.
  isClosed = true;
  RequestRewardBasedVideo();
  Report(isRewarded);
}

void AdsUtility::HandleLeftApplication() {
  // The player followed the ad: that counts as watched.
  Report(true);
}

void AdsUtility::ShowAds(std::function<void()> onFinished, std::function<void()> onFailed) {
  onSuccess = std::move(onFinished);
  onFailure = std::move(onFailed);
  isRewarded = false;
  isClosed = false;
  if (IsReady()) {
    rewardBasedVideo->Show();
    return;
  }
  // With no video ready, onFailed runs before ShowAds returns, and isClosed is still false.
  Report(false);
  RequestRewardBasedVideo();
}

void AdsUtility::ShowConfirmAds(const std::string& title, std::function<void()> onOk,
                                std::function<void()> onCancel) {
  popupTitle = title;
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  if (popup == nullptr) return;
  const std::string message = Localize("ads_lack_of_coin_0001") + "\n" + Localize("ads_lack_of_coin_0002") +
                              "\n" + Localize("ads_lack_of_coin_0003");
  popup->Init(
      title, message,
      // The popup closes itself after either answer; the video comes up over it as it goes.
      [onOk = std::move(onOk), onCancel]() mutable { ShowAds(std::move(onOk), onCancel); },
      [onCancel] {
        if (onCancel) onCancel();
      });
  popup->SetYesNo();
  popup->SetTextAlign(PopupView::Layout::Center);
}

void AdsUtility::ShowNotice(const std::string& message, std::function<void()> onFinish) {
  auto* popup = UIViewManager::Instance().AddView<PopupView>(UIViewName::popupView, true);
  // Without a popup the caller still gets its onFinish, so its flow goes on.
  if (popup == nullptr) {
    if (onFinish) onFinish();
    return;
  }
  popup->Init(popupTitle, message, std::move(onFinish), nullptr);
  popup->SetOk();
  popup->SetTextAlign(PopupView::Layout::Center);
}

void AdsUtility::ShowFailedAds(std::function<void()> onFinish) {
  // Not closed means no video played to its end screen, closed without reward means it was
  // skipped, and a rewarded one needs no message.
  if (!isClosed) {
    ShowNotice(Localize("ads_failed_0001"), std::move(onFinish));
  } else if (!isRewarded) {
    ShowNotice(Localize("ads_skip_0001"), std::move(onFinish));
  } else if (onFinish) {
    onFinish();
  }
}

// Until Init runs again, IsReady is false and ShowAds reports failure.
void AdsUtility::Reset() {
  rewardBasedVideo = nullptr;
  onSuccess = nullptr;
  onFailure = nullptr;
  loadedAds = isRewarded = isClosed = false;
  popupTitle.clear();
}

}  // namespace game
