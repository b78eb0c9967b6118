#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/core/GameEventManager.h"

namespace {

using game::BaseGameEvent;
using game::GameEventManager;
using Kind = game::GameEventSceneType;

// A test event: writes its name to the shared log when it starts, and finishes either inside its own
// Execute (instant) or when the test answers it.
class ScriptedEvent : public BaseGameEvent {
 public:
  ScriptedEvent(std::string name, Kind kind, bool instant, std::string* log)
      : BaseGameEvent(kind), name_(std::move(name)), instant_(instant), log_(log) {}

  // The name is logged before Finish, because finishing can start the next event within the same
  // call. In the other order, a successor's name would land in front of this one.
  void Execute() override {
    *log_ += name_;
    if (instant_) Finish();
  }
  // Gives the test a public way to finish the event from outside, as a player's answer would.
  void Answer() { Finish(); }

 private:
  std::string name_;
  bool instant_;
  std::string* log_;
};

// One action on the queue together with the state expected right after it. `name` and `kind`
// matter only to the operations that use them: Announce reads the kind, Answer reads the name, and
// the two adds read both.
struct Step {
  enum Op { Add, AddInstant, Announce, Answer, Suspend, Resume } op;
  std::string name;  // the event added or answered
  Kind kind = Kind::None;
  std::string startedSoFar;  // every event started up to this step, in order
  // What GetCurrentSceneType must return after the step. An announcement that is ignored leaves it
  // at the earlier kind.
  Kind currentAfter = Kind::None;
};

// The title doubles as the generated test's name, so it may hold only letters, digits and
// underscores and must differ from the other titles.
struct QueueCase {
  const char* title;
  std::vector<Step> steps;
};

void PrintTo(const QueueCase& c, std::ostream* os) {
  *os << c.title;
}

class GameEventQueueCases : public ::testing::TestWithParam<QueueCase> {
 protected:
  // The queue outlives a single test, so it is reset on both sides: before, to drop what another
  // test left, and after, because queued events point to a log that is local to the test body.
  void SetUp() override { GameEventManager::Instance().Init(); }
  void TearDown() override { GameEventManager::Instance().Init(); }
};

TEST_P(GameEventQueueCases, StartsEventsInOrderForTheAnnouncedSceneKind) {
  GameEventManager& queue = GameEventManager::Instance();
  std::string log;
  std::map<std::string, std::shared_ptr<ScriptedEvent>> events;
  int index = 0;
  for (const Step& step : GetParam().steps) {
    SCOPED_TRACE("step " + std::to_string(index++));
    switch (step.op) {
      case Step::Add:
      case Step::AddInstant: {
        auto ev = std::make_shared<ScriptedEvent>(step.name, step.kind, step.op == Step::AddInstant, &log);
        events[step.name] = ev;
        queue.Add(ev);
        break;
      }
      case Step::Announce:
        queue.Execute(step.kind);
        break;
      case Step::Answer:
        events.at(step.name)->Answer();
        break;
      case Step::Suspend:
        queue.Suspend();
        break;
      case Step::Resume:
        queue.Resume();
        break;
    }
    EXPECT_EQ(log, step.startedSoFar);
    EXPECT_EQ(queue.GetCurrentSceneType(), step.currentAfter);
  }
}

INSTANTIATE_TEST_SUITE_P(Queue, GameEventQueueCases,
                         ::testing::Values(QueueCase{"ATitle_BHome_CTitle_runByKindInOrder",
                                                     {{Step::Announce, "", Kind::Title, "", Kind::Title},
                                                      {Step::Add, "A", Kind::Title, "A", Kind::Title},
                                                      {Step::Add, "B", Kind::Home, "A", Kind::Title},
                                                      {Step::Add, "C", Kind::Title, "A", Kind::Title},
                                                      {Step::Answer, "A", Kind::None, "AC", Kind::Title},
                                                      {Step::Answer, "C", Kind::None, "AC", Kind::Title},
                                                      {Step::Announce, "", Kind::Home, "ACB", Kind::Home}}},
                                           QueueCase{"AnnouncementWhileAnEventRunsIsIgnored",
                                                     {{Step::Announce, "", Kind::Title, "", Kind::Title},
                                                      {Step::Add, "A", Kind::Title, "A", Kind::Title},
                                                      {Step::Add, "B", Kind::Home, "A", Kind::Title},
                                                      {Step::Add, "C", Kind::Title, "A", Kind::Title},
                                                      {Step::Announce, "", Kind::Home, "A", Kind::Title},
                                                      {Step::Answer, "A", Kind::None, "AC", Kind::Title}}},
                                           QueueCase{"InstantEventStartsItsSuccessorWithinTheSameCall",
                                                     {{Step::AddInstant, "A", Kind::Race, "", Kind::None},
                                                      {Step::Add, "B", Kind::Race, "", Kind::None},
                                                      {Step::Announce, "", Kind::Race, "AB", Kind::Race},
                                                      {Step::Answer, "B", Kind::None, "AB", Kind::Race},
                                                      {Step::Announce, "", Kind::Race, "AB", Kind::Race}}},
                                           QueueCase{"SuspendedQueueStartsNothingUntilResumed",
                                                     {{Step::Announce, "", Kind::Home, "", Kind::Home},
                                                      {Step::Suspend, "", Kind::None, "", Kind::Home},
                                                      {Step::Add, "A", Kind::Home, "", Kind::Home},
                                                      {Step::Add, "B", Kind::Home, "", Kind::Home},
                                                      {Step::Announce, "", Kind::Home, "", Kind::Home},
                                                      {Step::Resume, "", Kind::None, "A", Kind::Home},
                                                      {Step::Answer, "A", Kind::None, "AB", Kind::Home}}},
                                           QueueCase{"EventFinishesForItsOwnKindWhateverSceneShows",
                                                     {{Step::Announce, "", Kind::Home, "", Kind::Home},
                                                      {Step::Add, "A", Kind::Home, "A", Kind::Home},
                                                      {Step::Add, "T", Kind::Title, "A", Kind::Home},
                                                      {Step::Announce, "", Kind::Title, "A", Kind::Home},
                                                      {Step::Answer, "A", Kind::None, "A", Kind::Home},
                                                      {Step::Announce, "", Kind::Title, "AT", Kind::Title}}},
                                           QueueCase{"SecondAnswerOfAFinishedEventChangesNothing",
                                                     {{Step::Announce, "", Kind::Home, "", Kind::Home},
                                                      {Step::Add, "A", Kind::Home, "A", Kind::Home},
                                                      {Step::Answer, "A", Kind::None, "A", Kind::Home},
                                                      {Step::Announce, "", Kind::Title, "A", Kind::Title},
                                                      {Step::Answer, "A", Kind::None, "A", Kind::Title},
                                                      {Step::Add, "T", Kind::Title, "AT", Kind::Title}}}),
                         [](const ::testing::TestParamInfo<QueueCase>& info) {
                           return std::string(info.param.title);
                         });

// An event that answers from a later callback (a view's button). The callback holds the event, as every
// concrete event's callbacks must: the queue lets go of it as soon as the next event starts.
class CallbackEvent : public BaseGameEvent {
 public:
  CallbackEvent(std::function<void()>* pending, std::string* log)
      : BaseGameEvent(Kind::Title), pending_(pending), log_(log) {}
  // Execute only stores the callback and returns, so the event stays unfinished until the test
  // calls it. shared_from_this needs the event to be owned by a shared_ptr already, which
  // make_shared in the test provides.
  void Execute() override {
    *pending_ = [self = std::static_pointer_cast<CallbackEvent>(shared_from_this())] {
      // Finish starts the next event and makes the queue drop this one. From here on `self` is
      // what keeps the object alive, and the next line still reads a member of it.
      self->Finish();
      *self->log_ += "+after";
    };
  }

 private:
  std::function<void()>* pending_;
  std::string* log_;
};

TEST(GameEventManagerTest, EventFinishingFromALaterCallbackStartsTheNextAndIsReleased) {
  GameEventManager& queue = GameEventManager::Instance();
  queue.Init();
  std::string log;
  std::function<void()> pending;
  auto first = std::make_shared<CallbackEvent>(&pending, &log);
  std::weak_ptr<CallbackEvent> watch = first;
  queue.Execute(Kind::Title);
  // Moved, not copied, so the test keeps only the weak pointer and `watch` can show when the last
  // owner is gone.
  queue.Add(std::move(first));
  queue.Add(std::make_shared<ScriptedEvent>("B", Kind::Title, false, &log));
  ASSERT_TRUE(pending);
  EXPECT_EQ(queue.Count(), 1u);  // the running event has left the list already
  // Taken out of `pending` so that the test holds the callback, and with it the event, in one
  // variable that it can clear later.
  std::function<void()> answer = std::move(pending);
  answer();
  // B logs its name while Finish is still on the stack, and only then does the first event's
  // callback add "+after".
  EXPECT_EQ(log, "B+after");
  ASSERT_NE(queue.GetCurrentEvent(), nullptr);
  EXPECT_FALSE(queue.GetCurrentEvent()->IsFinish());  // B is running now
  // Clearing the callback destroys its captured pointer. If the event has not expired after this,
  // something else, such as the queue, still holds it.
  answer = nullptr;
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(queue.Count(), 0u);
  // B is still unanswered and points to the local log, so the queue is reset before that log goes
  // away.
  queue.Init();
}

TEST(GameEventManagerTest, InitEmptiesTheQueueAndLiftsASuspension) {
  GameEventManager& queue = GameEventManager::Instance();
  queue.Init();
  std::string log;
  queue.Suspend();
  queue.Add(std::make_shared<ScriptedEvent>("A", Kind::Home, false, &log));
  // The queue is suspended, so A stays listed. That leaves Init three things to undo: the waiting
  // event, the suspension and the current kind.
  queue.Execute(Kind::Home);
  queue.Init();
  EXPECT_EQ(queue.Count(), 0u);
  EXPECT_FALSE(queue.IsSuspended());
  EXPECT_EQ(queue.GetCurrentSceneType(), Kind::None);
  // Had A survived Init, this announcement would start it and the log would read "A".
  queue.Execute(Kind::Home);
  EXPECT_EQ(log, "");
}

}  // namespace
