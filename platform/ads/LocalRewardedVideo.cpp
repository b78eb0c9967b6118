#include "platform/ads/LocalRewardedVideo.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "platform/ads/AdClipView.h"
#include "platform/share/UrlOpener.h"

namespace platform {

LocalRewardedVideo::LocalRewardedVideo(ServiceSettings::Ads settings, std::shared_ptr<UrlOpener> opener)
    : settings_(std::move(settings)),
      opener_(std::move(opener)),
      self_(std::make_shared<LocalRewardedVideo*>(this)) {}

// The cell is emptied before the clip is destroyed, so a callback arriving during or after that
// finds null and does nothing.
LocalRewardedVideo::~LocalRewardedVideo() {
  *self_ = nullptr;
  if (engine::Engine::HasCurrent())
    if (AdClipView* view = clip_.get()) engine::Destroy(view->gameObject());
}

void LocalRewardedVideo::Initialize(const std::string& applicationId) {
  initialized_ = !applicationId.empty();
}

AdClipView* LocalRewardedVideo::clip() const {
  return clip_.get();
}

void LocalRewardedVideo::Load(const std::string& adUnitId) {
  ++loadCount_;
  // A load while one is already waiting answers loaded again, without looking at the ad unit.
  if (loaded_) {
    if (events_.loaded) events_.loaded();
    return;
  }
  std::string reason;
  if (!initialized_) {
    reason = "not initialised";
  } else if (adUnitId.empty() || adUnitId != settings_.unitId) {
    reason = "unknown ad unit";
  } else if (!settings_.enabled) {
    reason = "no fill";
  }
  if (!reason.empty()) {
    if (events_.failedToLoad) events_.failedToLoad(reason);
    return;
  }
  loaded_ = true;
  if (events_.loaded) events_.loaded();
}

void LocalRewardedVideo::Show() {
  // A new video may be loaded while a clip is still up; Show then returns and leaves it loaded for
  // later.
  if (!loaded_ || clip_) return;
  engine::GameObject* root = engine::Engine::HasCurrent() ? engine::FindGameObject("RootUI") : nullptr;
  loaded_ = false;  // a video is shown once
  if (root == nullptr) {
    // Nowhere to draw: the video closes at once without a reward.
    if (events_.closed) events_.closed();
    return;
  }
  std::weak_ptr<LocalRewardedVideo*> weak = self_;
  auto call = [weak](void (LocalRewardedVideo::*method)()) {
    if (auto self = weak.lock(); self && *self) ((**self).*method)();
  };
  AdClipView::Callbacks callbacks;
  callbacks.rewarded = [call] { call(&LocalRewardedVideo::OnClipRewarded); };
  callbacks.closed = [call](bool) { call(&LocalRewardedVideo::OnClipClosed); };
  callbacks.clicked = [call] { call(&LocalRewardedVideo::OnClipClicked); };
  const bool clickable = opener_ != nullptr && !settings_.clickUrl.empty();
  clip_ = AdClipView::Create(root, kSortOrder, settings_.clipSeconds, clickable, std::move(callbacks));
}

void LocalRewardedVideo::OnClipRewarded() {
  if (events_.rewarded) events_.rewarded("coins", 1.0);
}

void LocalRewardedVideo::OnClipClosed() {
  // Let go before the event, so a closed handler that calls Show is not turned away by the old
  // clip.
  clip_.reset();
  if (events_.closed) events_.closed();
}

void LocalRewardedVideo::OnClipClicked() {
  if (opener_ == nullptr || settings_.clickUrl.empty()) return;
  if (opener_->Open(settings_.clickUrl) && events_.leftApplication) events_.leftApplication();
}

}  // namespace platform
