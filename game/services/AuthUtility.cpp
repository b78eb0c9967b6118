#include "game/services/AuthUtility.h"

#include "engine/core/Debug.h"
#include "game/services/PlatformServices.h"
#include "platform/games/GamesService.h"

namespace game {

bool AuthUtility::authFlag = false;

void AuthUtility::Auth(std::function<void(bool)> callback) {
  if (authFlag) return;
  platform::GamesService* service = PlatformServices::Current().games.get();
  if (service == nullptr) {
    if (callback) callback(false);
    return;
  }
  if (service->IsSignedIn()) {
    authFlag = true;
    if (callback) callback(true);
    return;
  }
  service->Activate();
  if (!callback)
    callback = [](bool success) {
      engine::Debug::Log("games service sign-in: {}", success ? "ok" : "failed");
    };
  service->SignIn([callback = std::move(callback)](bool success) {
    callback(success);
    authFlag = success;
  });
}

}  // namespace game
