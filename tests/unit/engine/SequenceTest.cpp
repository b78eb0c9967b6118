#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Sequence;

constexpr float kFrame = 1.0f / 60.0f;

struct Host : engine::Component {};

class SequenceTest : public ::testing::Test {
 protected:
  Engine engine;
  // The engine is declared first because members are initialised in declaration order and this
  // initialiser already creates an object in it.
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  std::vector<std::string> log;

  // Returns the number of frames stepped. The limit turns a sequence that never ends into a failed
  // expectation instead of a hung test.
  int RunUntilDone(const engine::SequenceHandle& handle, int maxFrames = 1000) {
    int frames = 0;
    while (handle.running() && frames < maxFrames) {
      engine.Frame(kFrame);
      ++frames;
    }
    return frames;
  }
};

// The log is held by reference across suspensions, so it must outlive the sequence; `seconds` is
// copied into the coroutine frame.
Sequence Waits(std::vector<std::string>& log, float seconds) {
  log.push_back("start");
  co_await engine::Wait(seconds);
  log.push_back("waited");
  co_await engine::NextFrame();
  log.push_back("next");
}

TEST_F(SequenceTest, RunsToFirstWaitAtOnceThenWaitsScaledSeconds) {
  auto handle = host->StartSequence(Waits(log, 0.5f));
  EXPECT_EQ(log, std::vector<std::string>{"start"});
  // 0.5 s at 60 fps is 30 frames; the frame after that runs the NextFrame step.
  const int frames = RunUntilDone(handle);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "waited", "next"}));
  // Adding up 1/60 in floating point can move the end of the wait by a frame, so a range is
  // checked instead of exactly 31.
  EXPECT_GE(frames, 30);
  EXPECT_LE(frames, 32);
}

TEST_F(SequenceTest, ZeroSecondWaitStillLastsOneFrame) {
  auto handle = host->StartSequence(Waits(log, 0.0f));
  EXPECT_EQ(log.size(), 1u);
  engine.Frame(kFrame);
  EXPECT_EQ(log.size(), 2u);
  engine.Frame(kFrame);
  EXPECT_EQ(log.size(), 3u);
  EXPECT_FALSE(handle.running());
}

TEST_F(SequenceTest, TimeScaleZeroHoldsScaledWaitsButNotRealtimeWaits) {
  bool scaledDone = false;
  bool realDone = false;
  // The flag is passed as a parameter, not captured. The lambda object is a temporary that dies at
  // the end of this statement, so captures would dangle after the first wait, while parameters
  // live in the coroutine frame.
  host->StartSequence([](bool& done) -> Sequence {
    co_await engine::Wait(0.1f);
    done = true;
  }(scaledDone));
  host->StartSequence([](bool& done) -> Sequence {
    co_await engine::WaitRealtime(0.1f);
    done = true;
  }(realDone));
  engine::Time::setTimeScale(0.0f);
  // Sixty frames bring one second of unscaled time, ten times the realtime wait, but no scaled
  // time at all.
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  engine::Time::setTimeScale(1.0f);
  // Ten frames are about 0.167 s, enough for the whole 0.1 s wait even if none of it had been
  // counted before.
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(scaledDone);
}

struct FixedCounter : engine::Component {
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

TEST_F(SequenceTest, FixedStepsFollowScaledTimeAndAreBoundedAfterAStall) {
  auto* counter = GameObject::Create("counter")->AddComponent<FixedCounter>();
  engine.Frame(kFrame);  // Start
  counter->fixedSteps = 0;
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_NEAR(counter->fixedSteps, 50, 1);  // one second at 0.02 s

  engine::Time::setTimeScale(0.0f);
  counter->fixedSteps = 0;
  for (int i = 0; i < 60; ++i) engine.Frame(kFrame);
  EXPECT_EQ(counter->fixedSteps, 0);

  engine::Time::setTimeScale(1.0f);
  counter->fixedSteps = 0;
  engine.Frame(5.0f);  // a stall: frame time is capped, and the steps cover exactly the capped time
  EXPECT_NEAR(counter->fixedSteps * 0.02f, engine::Time::deltaTime(), 0.02f);
  counter->fixedSteps = 0;
  engine.Frame(kFrame);
  EXPECT_LE(counter->fixedSteps, 1);  // the backlog was dropped, not carried
}

Sequence Child(std::vector<std::string>& log) {
  log.push_back("child-start");
  co_await engine::Wait(0.05f);
  log.push_back("child-end");
}

Sequence Parent(std::vector<std::string>& log, bool& flag) {
  log.push_back("parent-start");
  co_await Child(log);
  log.push_back("after-child");
  // Capturing by reference works here because `flag` is a parameter of this coroutine and its
  // frame stays alive while the condition is polled.
  co_await engine::WaitUntil([&] { return flag; });
  log.push_back("after-flag");
  auto op = std::make_shared<engine::AsyncOperation>();
  op->Complete();
  co_await op;  // already done: no frame lost
  log.push_back("after-op");
}

TEST_F(SequenceTest, NestedSequencesConditionsAndOperations) {
  bool flag = false;
  auto handle = host->StartSequence(Parent(log, flag));
  // The child ran to its own first wait within StartSequence, so nesting costs no extra frame.
  EXPECT_EQ(log, (std::vector<std::string>{"parent-start", "child-start"}));
  for (int i = 0; i < 10; ++i) engine.Frame(kFrame);
  EXPECT_EQ(log.back(), "after-child");
  EXPECT_TRUE(handle.running());
  flag = true;
  // This one frame sees the flag, passes straight through the completed operation and runs to the
  // end.
  engine.Frame(kFrame);
  EXPECT_EQ(log.back(), "after-op");
  EXPECT_FALSE(handle.running());
}

TEST_F(SequenceTest, WaitingOnAnotherStartedSequence) {
  auto first = host->StartSequence(Waits(log, 0.1f));
  bool sawEnd = false;
  host->StartSequence([](engine::SequenceHandle other, bool& seen) -> Sequence {
    co_await other;
    seen = true;
  }(first, sawEnd));
  RunUntilDone(first);
  // The extra frame lets the waiter notice the end, whichever of the two sequences is stepped
  // first.
  engine.Frame(kFrame);
  EXPECT_TRUE(sawEnd);
}

TEST_F(SequenceTest, StoppingAndDestroyingTheHostEndSequencesSafely) {
  struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
  };
  int destroyed = 0;
  auto forever = [](int* counter) -> Sequence {
    // The guard lives in the coroutine frame, so its destructor runs when the frame is destroyed,
    // even though the loop never finishes.
    Guard guard{counter};
    while (true) co_await engine::NextFrame();
  };
  auto stopped = host->StartSequence(forever(&destroyed));
  host->StopSequence(stopped);
  engine.Frame(kFrame);
  EXPECT_EQ(destroyed, 1);

  // A host destroyed from inside its own sequence, mid-wait of a child.
  auto selfDestroying = [](Host* h, int* counter) -> Sequence {
    Guard guard{counter};
    co_await engine::NextFrame();
    engine::Destroy(h->gameObject());
    // Far longer than the two frames run below, so the sequence can end in time only because its
    // host is gone.
    co_await engine::Wait(10.0f);
  };
  auto handle = host->StartSequence(selfDestroying(host, &destroyed));
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  // The counter is shared with the first part: one for the stopped sequence and one for this.
  EXPECT_EQ(destroyed, 2);
  EXPECT_FALSE(handle.running());
}

TEST_F(SequenceTest, AStepThatRemovesItsHostAtOnceFinishesTheStepSafely) {
  int afterRemoval = 0;
  auto handle = host->StartSequence([](Host* h, int* counter) -> Sequence {
    co_await engine::NextFrame();
    engine::Engine::Current().DestroyImmediate(h->gameObject());
    ++*counter;  // the frame is still ours until this step returns
    co_await engine::NextFrame();
    ++*counter;
  }(host, &afterRemoval));
  engine.Frame(kFrame);
  engine.Frame(kFrame);
  // The step that removed the host ran on to its next wait, and the second increment was never
  // reached.
  EXPECT_EQ(afterRemoval, 1);
  EXPECT_FALSE(handle.running());
}

TEST_F(SequenceTest, DeactivatingTheHostEndsItsSequences) {
  auto handle = host->StartSequence(Waits(log, 1.0f));
  host->gameObject()->SetActive(false);
  engine.Frame(kFrame);
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(SequenceTest, AFailingStepEndsTheSequenceNotTheFrameLoop) {
  auto handle = host->StartSequence([]() -> Sequence {
    co_await engine::NextFrame();
    throw std::runtime_error("broken step");
  }());
  EXPECT_NO_THROW(engine.Frame(kFrame));
  EXPECT_FALSE(handle.running());
}

}  // namespace

namespace {

// Ten steps of work, each costing `cost` seconds on the test's work clock, with a budget yield after each.
Sequence BudgetedWork(double& clock, double cost, std::vector<int>& stepFrames) {
  for (int i = 0; i < 10; ++i) {
    // The work is simulated: moving the clock forward is all that a step costs, so the result does
    // not depend on the machine.
    clock += cost;
    stepFrames.push_back(engine::Time::frameCount());
    co_await engine::NextFrameIfBudgetSpent();
  }
}

struct BudgetCase {
  double budget;
  double stepCost;
  int frames;  // frames the ten steps are spread over
};

class FrameBudgetWait : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(FrameBudgetWait, StepsShareAFrameUntilItsBudgetIsSpent) {
  Engine engine;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  // Starting far from zero shows that only the time elapsed counts: the cheap case must fit in one
  // frame although the clock reads 100.
  double clock = 100.0;
  engine.SetWorkClock([&clock] { return clock; });
  engine.setFrameWorkBudget(GetParam().budget);
  std::vector<int> stepFrames;
  engine.Frame(kFrame);  // the frame the work starts in
  auto handle = host->StartSequence(BudgetedWork(clock, GetParam().stepCost, stepFrames));
  // Twenty frames are twice what the slowest case needs; the bound only stops a sequence that
  // hangs.
  for (int i = 0; i < 20 && handle.running(); ++i) engine.Frame(kFrame);
  ASSERT_EQ(stepFrames.size(), 10u);
  // Both end frames count, hence the + 1. Ten steps at three a frame fall as 3, 3, 3 and 1, so the
  // last frame number is 3 above the first and the result is 4.
  EXPECT_EQ(stepFrames.back() - stepFrames.front() + 1, GetParam().frames);
}

// 3 ms steps under an 8 ms budget: three steps a frame (the third spends it). Steps longer than the
// budget: one a frame, as NextFrame. Cheap steps: all in the frame they started.
INSTANTIATE_TEST_SUITE_P(Budgets, FrameBudgetWait,
                         ::testing::Values(BudgetCase{0.008, 0.003, 4}, BudgetCase{0.008, 0.010, 10},
                                           BudgetCase{0.008, 0.00001, 1}));

TEST(FrameBudgetWaitVirtualClock, WithNoWorkClockEveryYieldPointPassesAndRunsRepeatExactly) {
  // Headless runs measure no work, so the same run takes the same frames on any machine.
  Engine engine;
  Host* host = GameObject::Create("host")->AddComponent<Host>();
  double unused = 0.0;
  std::vector<int> stepFrames;
  auto handle = host->StartSequence(BudgetedWork(unused, 1.0, stepFrames));
  // Each step adds a full second to a variable that the engine was never given, so all ten run
  // inside StartSequence without a single Frame call.
  EXPECT_FALSE(handle.running());
  EXPECT_EQ(stepFrames.size(), 10u);
}

}  // namespace
