#include "game/screens/ranking/ChallengeRace.h"

#include <memory>

#include "game/core/GameSceneManager.h"
#include "game/race/RaceData.h"
#include "game/race/RaceScene.h"

namespace game {

void StartChallengeRace(int userId, const std::string& userName, const std::string& trackSceneName) {
  RaceData raceData;
  raceData.ghostUserId = userId;
  raceData.ghostUserName = userName;
  raceData.trackSceneName = trackSceneName;
  raceData.isChallenge = true;
  raceData.isVS = false;
  auto scene = std::make_shared<RaceScene>();
  scene->Setup(std::move(raceData));
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->ChangeScene(scene, true);
}

}  // namespace game
