#include "game/services/PlatformServices.h"

#include "game/services/AchievementsView.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/games/LocalGamesService.h"
#include "platform/share/Clipboard.h"
#include "platform/share/UrlOpener.h"

namespace game {
namespace {

// Built on first use, so it does not depend on the initialisation order of other statics.
PlatformServices& Storage() {
  static PlatformServices services;
  return services;
}

}  // namespace

PlatformServices PlatformServices::Local(const std::filesystem::path& profileDirectory,
                                         const platform::ServiceSettings& settings,
                                         std::shared_ptr<platform::UrlOpener> urlOpener,
                                         std::shared_ptr<platform::Clipboard> clipboard) {
  PlatformServices s;
  s.settings = settings;
  if (urlOpener)
    s.urlOpener = std::move(urlOpener);
  else if (settings.share.openUrls)
    s.urlOpener = std::make_shared<platform::SdlUrlOpener>();
  else
    s.urlOpener = std::make_shared<platform::PrintingUrlOpener>();
  s.clipboard = clipboard ? std::move(clipboard) : std::make_shared<platform::SdlClipboard>();
  s.ads = std::make_shared<platform::LocalRewardedVideo>(settings.ads, s.urlOpener);
  auto games = std::make_shared<platform::LocalGamesService>(profileDirectory, settings.games.signIn);
  std::weak_ptr<platform::LocalGamesService> weakGames = games;
  games->SetAchievementsScreen([weakGames] {
    if (auto g = weakGames.lock()) {
      AchievementsView::Open([weakGames](const std::string& id) {
        auto service = weakGames.lock();
        const auto* a = service ? service->Find(id) : nullptr;
        return a != nullptr && a->unlocked();
      });
    }
  });
  s.games = std::move(games);
  s.analytics = std::make_shared<platform::JsonLinesAnalytics>(
      profileDirectory / platform::JsonLinesAnalytics::kFileName, settings.analytics.maxBytes,
      settings.analytics.enabled);
  return s;
}

void PlatformServices::Install(PlatformServices services) {
  Storage() = std::move(services);
}

PlatformServices& PlatformServices::Current() {
  return Storage();
}

void PlatformServices::Reset() {
  Storage() = PlatformServices{};
}

}  // namespace game
