#include "game/events/RequestReviewEvent.h"

#include <utility>

#include "game/data/GamePlayerPrefs.h"
#include "game/services/ReviewManager.h"

namespace game {

RequestReviewEvent::RequestReviewEvent(GameEventSceneType sceneType, std::function<void()> onFinish)
    : BaseGameEvent(sceneType), onFinish_(std::move(onFinish)) {}

void RequestReviewEvent::Execute() {
  if (GamePlayerPrefs::CanReview()) {
    // Marked first: a kill while the question is up does not ask again.
    GamePlayerPrefs::FinishReview();
    ReviewManager::Instance().RequestReviewInApp();
  }
  OnFinish();
}

void RequestReviewEvent::OnFinish() {
  if (onFinish_) std::exchange(onFinish_, nullptr)();
  Finish();
}

}  // namespace game
