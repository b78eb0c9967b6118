#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Object.h"

namespace engine {

class Component;
struct SequenceState;

// A resumable routine that runs across frames, written as a C++20 coroutine:
//
//   Sequence FadeOut(float time) {
//     co_await Wait(time);        // scaled seconds; time scale 0 holds it
//     co_await NextFrame();
//     co_await WaitUntil([&] { return done; });
//     co_await OtherSequence();   // runs the other one to its end first
//     co_await loadOperation;     // an AsyncOperationPtr
//   }
//
// A sequence does nothing until it is started on a host component (Component::StartSequence) or awaited
// by a running sequence. It is then resumed once per frame and dies with its host.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;  // the sequence that awaits this one
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a child: it starts at once and the parent resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  // An empty sequence: finishes on its first step.
  static Sequence Done();

 private:
  friend class SequenceRunner;
  explicit Sequence(Handle h) : handle_(h) {}
  Handle release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }
  Handle handle_;
};

// What a suspended sequence waits for. Checked once per frame.
struct SequenceWait {
  enum class Kind { None, Frame, ScaledTime, RealTime, Predicate, Operation, OtherSequence };
  Kind kind = Kind::None;
  int suspendFrame = 0;
  double until = 0.0;
  std::function<bool()> predicate;
  AsyncOperationPtr operation;
  std::weak_ptr<SequenceState> other;
};

struct SequenceState {
  Sequence::Handle root;
  Sequence::Handle leaf;  // the innermost running child, the one to resume
  SequenceWait wait;
  Component* host = nullptr;
  LifeHandle hostLife;
  bool done = false;
  bool stopped = false;
  bool failed = false;
  bool executing = false;  // on the stack right now: its frames must not be destroyed yet
};

// A handle to a started sequence; tells whether it is still running.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  explicit SequenceHandle(std::weak_ptr<SequenceState> state) : state_(std::move(state)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done && !s->stopped;
  }
  bool finished() const { return !running(); }
  const std::weak_ptr<SequenceState>& state() const { return state_; }

  // Waiting on a handle waits until that sequence has finished or was stopped.
  bool await_ready() const noexcept { return !running(); }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}

 private:
  std::weak_ptr<SequenceState> state_;
};

struct WaitSeconds {
  float seconds;
  bool realtime;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// NextFrame, unless the frame's work so far still fits the engine's budget for it: then it goes on at once.
struct WaitFrameBudget {
  bool await_ready() const noexcept;
  void await_suspend(Sequence::Handle h) const noexcept { WaitFrame{}.await_suspend(h); }
  void await_resume() const noexcept {}
};

struct WaitCondition {
  std::function<bool()> predicate;
  bool await_ready() const { return predicate(); }
  void await_suspend(Sequence::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitOperation {
  AsyncOperationPtr operation;
  bool await_ready() const noexcept { return !operation || operation->isDone; }
  void await_suspend(Sequence::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Scaled game seconds: pauses with the time scale. Always lasts at least until the next frame.
inline WaitSeconds Wait(float seconds) {
  return {seconds, false};
}
// Real seconds, unaffected by the time scale (for menus shown while a race is paused).
inline WaitSeconds WaitRealtime(float seconds) {
  return {seconds, true};
}
inline WaitFrame NextFrame() {
  return {};
}
// A yield point of long work cut into small steps (building a course's grid): the step after it runs in
// the same frame while the frame has spent less than Engine::Config::frameWorkBudget, and on the next
// frame otherwise. The loading view still moves, and a player waits only as long as the work takes.
inline WaitFrameBudget NextFrameIfBudgetSpent() {
  return {};
}
// Continues at once when the condition already holds, else on the first frame it does.
inline WaitCondition WaitUntil(std::function<bool()> predicate) {
  return {std::move(predicate)};
}
inline WaitCondition WaitWhile(std::function<bool()> predicate) {
  return {[p = std::move(predicate)] { return !p(); }};
}
inline WaitOperation operator co_await(const AsyncOperationPtr& op) {
  return {op};
}

// Drives every started sequence; owned by the engine.
class SequenceRunner {
 public:
  ~SequenceRunner();
  SequenceHandle Start(Component* host, Sequence sequence);
  void Stop(const SequenceHandle& handle);
  void StopAllOf(const Component* host);
  // Resumes every sequence whose wait is over. Sequences started during this pass wait for the next.
  void Step();
  // Drops finished and stopped sequences, destroying their frames.
  void Collect();
  void Clear();
  size_t runningCount() const { return running_.size(); }

 private:
  static bool Ready(const SequenceState& state);
  static void Resume(SequenceState& state);
  static void Destroy(SequenceState& state);
  std::vector<std::shared_ptr<SequenceState>> running_;
};

}  // namespace engine
