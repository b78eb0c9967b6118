#include "engine/core/Sequence.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

// Reached when a coroutine ends. A child passes control straight to its parent, which goes on
// within the same step. A root has no continuation, and after a failure the parents are not
// resumed, so both cases mark the state done and return to the code that resumed it.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
  promise_type& p = h.promise();
  SequenceState* state = p.state;
  if (state != nullptr && !state->failed && p.continuation) {
    state->leaf = Handle::from_address(p.continuation.address());
    return p.continuation;
  }
  if (state != nullptr) state->done = true;
  return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  // A failing step must not take the frame loop down with it; the whole sequence ends here.
  try {
    // Rethrowing the exception in flight lets the handlers below sort it by type.
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace: a sequence failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "mowrace: a sequence failed\n");
  }
  if (state != nullptr) state->failed = true;
}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
  SequenceState* state = parent.promise().state;
  // Sharing the parent's state puts the child's own waits where the runner looks for them.
  handle_.promise().state = state;
  handle_.promise().continuation = parent;
  if (state != nullptr) {
    state->leaf = handle_;
    state->wait = {};
  }
  return handle_;
}

Sequence Sequence::Done() {
  co_return;
}

namespace {
SequenceState& StateOf(Sequence::Handle h) {
  return *h.promise().state;
}
}  // namespace

void SequenceHandle::await_suspend(Sequence::Handle h) const noexcept {
  auto& wait = StateOf(h).wait;
  wait = {};
  wait.kind = SequenceWait::Kind::OtherSequence;
  wait.other = state_;
}

void WaitSeconds::await_suspend(Sequence::Handle h) const noexcept {
  auto& wait = StateOf(h).wait;
  wait = {};
  wait.kind = realtime ? SequenceWait::Kind::RealTime : SequenceWait::Kind::ScaledTime;
  // Ready asks for a later frame as well as the time, so even 0 seconds lasts until the next
  // frame. At time 12.5, a wait of 2 seconds sets until to 14.5.
  wait.suspendFrame = Time::frameCount();
  wait.until = (realtime ? Time::realtimeSinceStartup() : Time::timeAsDouble()) + seconds;
}

void WaitFrame::await_suspend(Sequence::Handle h) const noexcept {
  auto& wait = StateOf(h).wait;
  wait = {};
  wait.kind = SequenceWait::Kind::Frame;
  wait.suspendFrame = Time::frameCount();
}

bool WaitFrameBudget::await_ready() const noexcept {
  return Engine::HasCurrent() && !Engine::Current().frameBudgetSpent();
}

void WaitCondition::await_suspend(Sequence::Handle h) const {
  auto& wait = StateOf(h).wait;
  wait = {};
  wait.kind = SequenceWait::Kind::Predicate;
  // Polled in later steps, so whatever the predicate captures by reference must live as long as
  // the wait.
  wait.predicate = predicate;
}

void WaitOperation::await_suspend(Sequence::Handle h) const noexcept {
  auto& wait = StateOf(h).wait;
  wait = {};
  wait.kind = SequenceWait::Kind::Operation;
  wait.operation = operation;
}

SequenceRunner::~SequenceRunner() {
  Clear();
}

SequenceHandle SequenceRunner::Start(Component* host, Sequence sequence) {
  if (!sequence.valid()) return {};
  auto state = std::make_shared<SequenceState>();
  // The state takes the frame over here; otherwise the parameter's destructor would destroy it.
  state->root = sequence.release();
  state->root.promise().state = state.get();
  state->leaf = state->root;
  state->host = host;
  if (host != nullptr) state->hostLife = host->life();
  running_.push_back(state);
  // Like any started routine, it runs up to its first wait right away.
  Resume(*state);
  return SequenceHandle(state);
}

void SequenceRunner::Stop(const SequenceHandle& handle) {
  if (auto state = handle.state().lock()) state->stopped = true;
}

void SequenceRunner::StopAllOf(const Component* host) {
  for (auto& state : running_) {
    if (state->host == host) state->stopped = true;
  }
}

bool SequenceRunner::Ready(const SequenceState& state) {
  const SequenceWait& wait = state.wait;
  switch (wait.kind) {
    case SequenceWait::Kind::None:
      return true;
    case SequenceWait::Kind::Frame:
      return Time::frameCount() > wait.suspendFrame;
    case SequenceWait::Kind::ScaledTime:
      return Time::frameCount() > wait.suspendFrame && Time::timeAsDouble() >= wait.until;
    case SequenceWait::Kind::RealTime:
      return Time::frameCount() > wait.suspendFrame && Time::realtimeSinceStartup() >= wait.until;
    case SequenceWait::Kind::Predicate:
      return wait.predicate && wait.predicate();
    case SequenceWait::Kind::Operation:
      return !wait.operation || wait.operation->isDone;
    case SequenceWait::Kind::OtherSequence: {
      auto other = wait.other.lock();
      // An expired state has already been dropped by the runner, which counts as finished.
      return !other || other->done || other->stopped;
    }
  }
  return true;
}

void SequenceRunner::Resume(SequenceState& state) {
  // A step may destroy its own host (and so stop itself); the frames stay until the step returns.
  state.executing = true;
  state.leaf.resume();
  state.executing = false;
}

void SequenceRunner::Destroy(SequenceState& state) {
  // Destroying the root frame also destroys every awaited child it holds.
  if (state.root) state.root.destroy();
  state.root = {};
  state.leaf = {};
  // Lets handles that still reach this state report it as finished.
  state.done = true;
}

void SequenceRunner::Step() {
  const size_t count = running_.size();
  for (size_t i = 0; i < count && i < running_.size(); ++i) {
    // The list owns the state; a step never collects the state it is running.
    SequenceState* state = running_[i].get();
    if (state->done || state->stopped) continue;
    if (state->host != nullptr) {
      if (!state->hostLife.alive() || !state->host->gameObject() ||
          !state->host->gameObject()->activeInHierarchy()) {
        state->stopped = true;
        continue;
      }
    }
    if (!Ready(*state)) continue;
    state->wait = {};
    Resume(*state);
  }
  Collect();
}

void SequenceRunner::Collect() {
  std::erase_if(running_, [](const std::shared_ptr<SequenceState>& state) {
    if ((!state->done && !state->stopped) || state->executing) return false;
    Destroy(*state);
    return true;
  });
}

void SequenceRunner::Clear() {
  // Take the list first: destroying frames runs destructors that may touch the runner.
  auto all = std::move(running_);
  running_.clear();
  for (auto& state : all) Destroy(*state);
}

}  // namespace engine
