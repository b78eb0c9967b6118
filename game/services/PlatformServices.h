#pragma once

#include <filesystem>
#include <memory>

#include "platform/settings/ServiceSettings.h"

namespace platform {
class AnalyticsService;
class Clipboard;
class GamesService;
class RewardedVideoService;
class UrlOpener;
}  // namespace platform

namespace game {

// The outside services the game talks to, chosen once when the game is composed. The gateways
// (AdsUtility, SnsUtility, ReviewManager, AuthUtility, AchievementUtility, AnalysticUtility) reach them
// through here; a missing one makes its gateway do nothing, as a device without that service would.
struct PlatformServices {
  std::shared_ptr<platform::RewardedVideoService> ads;
  std::shared_ptr<platform::GamesService> games;
  std::shared_ptr<platform::AnalyticsService> analytics;
  std::shared_ptr<platform::Clipboard> clipboard;
  std::shared_ptr<platform::UrlOpener> urlOpener;
  platform::ServiceSettings settings;

  // The services of this machine: the local ad clip, the local games service and the analytics log in
  // `profileDirectory`, SDL's clipboard and URL opener unless others are given (tests pass fakes).
  static PlatformServices Local(const std::filesystem::path& profileDirectory,
                                const platform::ServiceSettings& settings,
                                std::shared_ptr<platform::UrlOpener> urlOpener = nullptr,
                                std::shared_ptr<platform::Clipboard> clipboard = nullptr);

  static void Install(PlatformServices services);
  static PlatformServices& Current();
  // Back to no services at all (between independent sessions in one test process).
  static void Reset();
};

}  // namespace game
