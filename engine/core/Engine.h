#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"
#include "engine/core/Time.h"

namespace engine {

// The runtime: the loaded scenes, the clocks, every component's callbacks and the sequences. One engine
// is current at a time; the game reaches it through the static facades (Time, SceneManager, Find…).
//
// One frame, in order: scene loads that were asked for → frame hooks (input) → fixed steps from the
// accumulator of scaled time → Start/Update → sequences → LateUpdate → render hooks → deferred destruction.
class Engine {
 public:
  struct Config {
    float fixedDeltaTime = 0.02f;
    // A long stall (a breakpoint, a slow disk, a window drag) reaches the game as one frame of at most
    // Time::maximumDeltaTime, and the next frame runs every fixed step of that time: what adds up frame
    // time (the race clock) and what the steps move (the mower) must never part, or a race would be
    // timed for distance it never drove. Only beyond this many steps (a time scale far above 1) is the
    // rest of the backlog dropped, so the game cannot spiral into ever longer frames.
    int maxFixedStepsPerFrame = 64;
    std::uint32_t randomSeed = 1;
    // Seconds of work a frame may spend before NextFrameIfBudgetSpent() yields: half a 60 Hz frame, the
    // rest is left for drawing.
    double frameWorkBudget = 0.008;
  };

  Engine();
  explicit Engine(Config config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static bool HasCurrent();

  // Runs one frame that took `unscaledDelta` seconds of real (or virtual) time.
  void Frame(float unscaledDelta);
  // Where realtimeSinceStartup comes from; by default the sum of the frame steps (a virtual clock).
  void SetRealClock(std::function<double()> clock);
  // The clock the frame's work is measured on (seconds, monotonic). None by default: a run on the virtual
  // clock (headless, tests) measures no work, so every budget wait passes and the run stays the same from
  // one machine to the next; a renderer that shows frames sets the steady clock (SteadySeconds).
  void SetWorkClock(std::function<double()> clock);
  static double SteadySeconds();
  // Seconds of work since this frame began (0 with no work clock).
  double frameWorkTime() const;
  bool frameBudgetSpent() const { return frameWorkTime() >= config_.frameWorkBudget; }
  void setFrameWorkBudget(double seconds) { config_.frameWorkBudget = seconds; }

  TimeState& time() { return time_; }
  SequenceRunner& sequences() { return sequences_; }

  enum class HookPhase { BeforeFrame, Render };
  void AddHook(HookPhase phase, std::function<void()> hook);

  Scene& baseScene() { return *scenes_.front(); }
  Scene* activeScene() const { return activeScene_; }
  void setActiveScene(Scene* scene) { activeScene_ = scene; }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* FindScene(std::string_view name) const;
  void AddSceneSource(SceneManager::SceneSource source) { sceneSources_.push_back(std::move(source)); }
  AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  AsyncOperationPtr UnloadSceneAsync(std::string_view name);

  void RequestDestroy(Object* object);
  // Immediate removal, for engine internals and teardown; game code uses Destroy.
  void DestroyImmediate(GameObject* object);

  // Component registry, used by the Find helpers below.
  const std::vector<Component*>& components() const { return components_; }

 private:
  friend class GameObject;
  friend class Component;

  struct PendingSceneOp {
    std::string name;
    LoadSceneMode mode;
    bool unload;
    AsyncOperationPtr operation;
  };

  // The components that may still have work in a phase, in the order they were added. A component leaves a
  // phase's list for good once it shows it has no hook for it (the hooks' "wants" flags only ever go off),
  // and every list leaves holes (nulls) for the removed, closed up at the end of the frame.
  enum Phase { kUpdatePhase, kFixedUpdatePhase, kLateUpdatePhase, kPhaseCount };
  struct PhaseList {
    std::vector<Component*> items;
    bool hasGaps = false;
  };

  void Register(Component* component);
  void Unregister(Component* component);
  void LeavePhase(Phase phase, size_t index);
  void CompactPhases();
  void ProcessSceneOps();
  void RunFixedSteps();
  void RunUpdate();
  void RunLateUpdate();
  void ProcessDestroyQueue();
  void UnloadScene(Scene* scene);
  void DestroyTree(GameObject* object);

  Config config_;
  TimeState time_;
  double accumulator_ = 0.0;
  std::function<double()> realClock_;
  double realClockStart_ = 0.0;
  std::function<double()> workClock_;
  double frameStart_ = 0.0;
  SequenceRunner sequences_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::vector<SceneManager::SceneSource> sceneSources_;
  std::vector<PendingSceneOp> sceneOps_;
  std::vector<Component*> components_;
  bool componentsHaveGaps_ = false;
  PhaseList phases_[kPhaseCount];
  std::vector<std::pair<Object*, LifeHandle>> destroyQueue_;
  std::vector<std::function<void()>> beforeFrameHooks_;
  std::vector<std::function<void()>> renderHooks_;
  Engine* previous_ = nullptr;
};

// First live component of type T in the loaded scenes (active objects only unless includeInactive).
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
  for (Component* c : Engine::Current().components()) {
    if (c == nullptr || !c->alive() || c->destroyRequested()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (Component* c : Engine::Current().components()) {
    if (c == nullptr || !c->alive() || c->destroyRequested()) continue;
    if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

// Active objects with this tag, in scene order.
GameObject* FindGameObjectWithTag(std::string_view tag);
std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
// An active root-or-nested object by name or path ("RootUI/Canvas").
GameObject* FindGameObject(std::string_view path);

}  // namespace engine
