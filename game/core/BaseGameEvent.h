#pragma once

#include <cstdint>
#include <memory>

namespace game {

// The kind of scene a game event waits for before it may run.
enum class GameEventSceneType : std::int32_t {
  None = 0,
  Title = 1,
  Home = 2,
  Race = 3,
};

// A scripted one-off interaction (a tutorial popup, the name registration, a store review request…).
// It waits in the event queue until a scene of its kind announces itself, runs alone, and lets the next
// event start by calling Finish. Events are held by shared pointer so one can finish from a callback after
// the queue has let go of it.
class BaseGameEvent : public std::enable_shared_from_this<BaseGameEvent> {
 public:
  explicit BaseGameEvent(GameEventSceneType sceneType) : eventSceneType_(sceneType) {}
  virtual ~BaseGameEvent() = default;
  BaseGameEvent(const BaseGameEvent&) = delete;
  BaseGameEvent& operator=(const BaseGameEvent&) = delete;

  bool IsFinish() const { return isFinish_; }
  GameEventSceneType GetGameSceneType() const { return eventSceneType_; }

  // Starts the interaction; the base has none.
  virtual void Execute() {}

 protected:
  // Marks the event done and asks the queue for the next event of this event's own scene kind, whatever
  // scene is showing. A second call does nothing, so an event with two exits cannot start two successors.
  void Finish();

 private:
  bool isFinish_ = false;
  GameEventSceneType eventSceneType_;
};

}  // namespace game
