#pragma once

#include <functional>
#include <string>

namespace platform {
class RewardedVideoService;
}

namespace game {

// The game's gateway to the rewarded-video service: keeps one video loaded, shows it on request, works
// out from the service's events whether it was watched to the end, skipped or never shown, and offers
// the three popups around it (the offer, the skip notice, the failure notice). No coins are granted
// here; each caller decides what a finished video is worth.
class AdsUtility {
 public:
  // The service's video handle; null until Init, or when the game has no ad service.
  static platform::RewardedVideoService* rewardBasedVideo;
  static std::function<void()> onSuccess;
  static std::function<void()> onFailure;
  static bool loadedAds;
  static bool isRewarded;
  static bool isClosed;
  static std::string popupTitle;

  // Once, at start-up: initialise the service, listen to its five events, request the first video.
  static void Init();
  static bool IsReady();
  // The offer to a player short of coins; yes shows a video and runs `onOk` only once it was watched.
  static void ShowConfirmAds(const std::string& title, std::function<void()> onOk,
                             std::function<void()> onCancel);
  static void ShowAds(std::function<void()> onFinished, std::function<void()> onFailed);
  // After a show that did not succeed: the failure or skip notice, then `onFinish`.
  static void ShowFailedAds(std::function<void()> onFinish);

  // Forgets the service and every flag (between independent sessions in one test process).
  static void Reset();

 private:
  static void RequestRewardBasedVideo();
  static void HandleClosed();
  static void HandleLeftApplication();
  // Each show reports once: the first of success or failure wins, later events of that show are news
  // only to the flags.
  static void Report(bool success);
  static void ShowNotice(const std::string& message, std::function<void()> onFinish);
};

}  // namespace game
