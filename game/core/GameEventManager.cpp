#include "game/core/GameEventManager.h"

#include <algorithm>

namespace game {

void BaseGameEvent::Finish() {
  if (isFinish_) return;
  isFinish_ = true;
  // The queue may drop its last hold on this event while starting the next one; stay alive until the
  // call below has returned.
  std::shared_ptr<BaseGameEvent> self = weak_from_this().lock();
  GameEventManager::Instance().Execute(eventSceneType_);
}

void GameEventManager::Init() {
  eventList_.clear();
  currentSceneType_ = GameEventSceneType::None;
  currentEvent_.reset();
  stopFlag_ = false;
}

void GameEventManager::Add(std::shared_ptr<BaseGameEvent> ev) {
  if (ev == nullptr) return;
  eventList_.push_back(std::move(ev));
  Execute(currentSceneType_);
}

void GameEventManager::Remove(const std::shared_ptr<BaseGameEvent>& ev) {
  Remove(ev.get());
}

void GameEventManager::Remove(const BaseGameEvent* ev) {
  if (ev == nullptr) return;
  std::erase_if(eventList_,
                [ev](const std::shared_ptr<BaseGameEvent>& queued) { return queued.get() == ev; });
}

void GameEventManager::Execute(GameEventSceneType sceneType) {
  if (currentEvent_ != nullptr && !currentEvent_->IsFinish()) return;
  currentSceneType_ = sceneType;
  currentEvent_.reset();
  std::shared_ptr<BaseGameEvent> ev = GetEvent(sceneType);
  if (ev == nullptr || stopFlag_) return;
  currentEvent_ = ev;
  ev->Execute();
  // An event that finished inside its own Execute has already started its successor, which is the one
  // current now; the finished one is skipped from then on and goes with the sweep below.
  if (currentEvent_ != nullptr) Remove(currentEvent_);
  std::erase_if(eventList_, [](const std::shared_ptr<BaseGameEvent>& queued) { return queued->IsFinish(); });
}

void GameEventManager::Resume() {
  stopFlag_ = false;
  Execute(currentSceneType_);
}

std::shared_ptr<BaseGameEvent> GameEventManager::GetEvent(GameEventSceneType sceneType) const {
  auto found = std::find_if(eventList_.begin(), eventList_.end(), [sceneType](const auto& queued) {
    return queued->GetGameSceneType() == sceneType && !queued->IsFinish();
  });
  return found == eventList_.end() ? nullptr : *found;
}

}  // namespace game
