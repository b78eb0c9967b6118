#pragma once

#include <memory>
#include <vector>

#include "game/base/Singleton.h"
#include "game/core/BaseGameEvent.h"

namespace game {

// The queue of game events. Scenes announce their kind with Execute; the first unfinished event queued for
// that kind starts, and only one event runs at a time: the next one starts from the Finish of the one
// before. An event leaves the queue as soon as its Execute has returned, even if it completes later.
// Main thread only.
class GameEventManager : public Singleton<GameEventManager> {
 public:
  // Empties the queue, forgets the scene kind and lifts a suspension. Run once at start-up.
  void Init();

  // Appends the event, then starts it at once if its kind is showing and nothing is running.
  void Add(std::shared_ptr<BaseGameEvent> ev);
  void Remove(const std::shared_ptr<BaseGameEvent>& ev);
  void Remove(const BaseGameEvent* ev);

  // Announces a scene kind and starts its next event. Ignored (the kind is not recorded) while an event
  // is running.
  void Execute(GameEventSceneType sceneType);

  // No event starts while suspended; Resume starts the next event of the kind last announced.
  void Suspend() { stopFlag_ = true; }
  void Resume();

  GameEventSceneType GetCurrentSceneType() const { return currentSceneType_; }
  // The event started last, kept until another starts; null after an announcement that started none.
  const std::shared_ptr<BaseGameEvent>& GetCurrentEvent() const { return currentEvent_; }
  bool IsSuspended() const { return stopFlag_; }
  // Events still queued, finished or not.
  std::size_t Count() const { return eventList_.size(); }

 private:
  std::shared_ptr<BaseGameEvent> GetEvent(GameEventSceneType sceneType) const;

  std::vector<std::shared_ptr<BaseGameEvent>> eventList_;
  GameEventSceneType currentSceneType_ = GameEventSceneType::None;
  std::shared_ptr<BaseGameEvent> currentEvent_;
  bool stopFlag_ = false;
};

}  // namespace game
