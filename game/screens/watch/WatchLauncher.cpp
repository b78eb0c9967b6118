#include "game/screens/watch/WatchLauncher.h"

#include <fmt/format.h>

#include <memory>

#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/screens/watch/WatchScene.h"
#include "game/server/GetReplayData.h"
#include "game/services/Utility.h"

namespace game {

namespace {

std::string TrackName(const std::string& trackSceneName) {
  constexpr std::string_view prefix = "Track";
  return trackSceneName.rfind(prefix, 0) == 0 ? trackSceneName.substr(prefix.size()) : trackSceneName;
}

void StopLoading() {
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->StopLoadingForce(true);
}

void Tell(const char* messageKey, const std::string& name) {
  Utility::ShowOkMessage(Localize("watch_error_title"), fmt::format(fmt::runtime(Localize(messageKey)), name),
                         nullptr);
}

}  // namespace

void WatchRankedRun(const WatchRequest& request) {
  if (GameSceneManager* manager = GameSceneManager::Instance()) manager->PlayLoading();
  GetReplayData::Get(request.userId, TrackName(request.trackSceneName), GetReplayData::kChallenge,
                     [request](std::int64_t code, std::optional<GetReplayData::ReplaySet> set) {
                       StopLoading();
                       if (code != 200) {
                         Tell("watch_error_0001", request.userName);
                         return;
                       }
                       // A run needs two samples to be played between.
                       if (!set || set->replayList.size() < 2) {
                         Tell("watch_error_0002", request.userName);
                         return;
                       }
                       WatchedRun run;
                       run.trackSceneName = request.trackSceneName;
                       run.userId = request.userId;
                       run.userName = set->replayName.empty() ? request.userName : set->replayName;
                       run.record = request.record;
                       run.attachmentId = set->attachmentId;
                       run.samples = std::move(set->replayList);
                       auto scene = std::make_shared<WatchScene>();
                       scene->Setup(std::move(run));
                       if (GameSceneManager* manager = GameSceneManager::Instance())
                         manager->ChangeScene(scene, true);
                     });
}

}  // namespace game
