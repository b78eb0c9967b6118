#pragma once

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "platform/ads/RewardedVideoService.h"
#include "platform/settings/ServiceSettings.h"

namespace platform {

class AdClipView;
class UrlOpener;

// The rewarded-video service of this machine. Its "video" is our own clip, drawn full screen over the
// game under "RootUI": a few seconds of a mower cutting stripes, a countdown to the reward, and a close
// button that skips (no reward) before the countdown ends and finishes (reward earned) after it. A click
// on the clip follows the ad: the advertiser's page opens and the game hears leftApplication.
// Switched off in the settings, every load fails as an ad network with no fill would answer.
class LocalRewardedVideo : public RewardedVideoService {
 public:
  // Above popups, below the fade and loading views.
  static constexpr int kSortOrder = 15000;

  // `opener` is used for click-through and may be null (the clip is then not clickable).
  LocalRewardedVideo(ServiceSettings::Ads settings, std::shared_ptr<UrlOpener> opener);
  ~LocalRewardedVideo() override;

  void Initialize(const std::string& applicationId) override;
  void SetEvents(Events events) override { events_ = std::move(events); }
  void Load(const std::string& adUnitId) override;
  bool IsLoaded() const override { return loaded_; }
  void Show() override;

  // The clip on screen, if one is.
  AdClipView* clip() const;
  int loadCount() const { return loadCount_; }

 private:
  void OnClipRewarded();
  void OnClipClosed();
  void OnClipClicked();

  ServiceSettings::Ads settings_;
  std::shared_ptr<UrlOpener> opener_;
  Events events_;
  bool initialized_ = false;
  bool loaded_ = false;
  int loadCount_ = 0;
  engine::Ref<AdClipView> clip_;
  // The clip calls back through this; it goes away with the service.
  std::shared_ptr<LocalRewardedVideo*> self_;
};

}  // namespace platform
