/*
 * Passes achievement requests on to the games service once the player is signed in and a service
 * exists.
 */
#include "game/services/AchievementUtility.h"

#include "engine/core/Debug.h"
#include "game/data/MasterMission.h"
#include "game/services/AuthUtility.h"
#include "game/services/PlatformServices.h"
#include "platform/games/GamesService.h"

namespace game {

void AchievementUtility::ShowAchievementsUI() {
  if (!AuthUtility::authFlag) return;
  if (auto& service = PlatformServices::Current().games) service->ShowAchievementsScreen();
}

void AchievementUtility::Achieved(const MasterMission& mission, std::function<void(bool)> callback) {
  // Both early returns leave the callback uncalled, so a caller must not wait on it.
  if (!AuthUtility::authFlag) return;
  auto& service = PlatformServices::Current().games;
  if (service == nullptr) return;
  if (!callback) {
    // The id is copied into the lambda because the answer may come after `mission` is gone.
    callback = [id = mission.achievementAnd](bool success) {
      engine::Debug::Log("achievement {}: {}", id, success ? "unlocked" : "not reported");
    };
  }
  service->ReportProgress(mission.achievementAnd, 100.0, std::move(callback));
}

}  // namespace game
