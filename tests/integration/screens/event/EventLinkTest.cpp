#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/MasterEventCollection.h"
#include "game/events/DeepLinkEvent.h"
#include "game/screens/event/EventView.h"
#include "game/services/Utility.h"
#include "tests/integration/screens/event/EventWorld.h"

namespace {

using game::EventView;
using game::GamePlayerPrefs;
using mowrace::test::RankingWorld;

EventView* Shown() {
  return dynamic_cast<EventView*>(game::UIViewManager::Instance().GetView("eventView"));
}

game::MasterEvent& Event(int id) {
  for (game::MasterEvent& e : game::DataManager::Instance().MasterEventCollection()->masterList)
    if (e.id == id) return e;
  throw std::runtime_error("no event " + std::to_string(id));
}

// Event links run against the device's clock; they need the shipped event 1 to be on today.
bool EventOneOpenToday() {
  return game::DataManager::Instance().MasterEventCollection()->IsOpen(1);
}

std::shared_ptr<game::SchemeEvent> RunLink(const std::string& url, int* finished, int* failed) {
  auto link = std::make_shared<game::SchemeEvent>(
      game::GameEventSceneType::Home, url, [finished] { ++*finished; }, [failed] { ++*failed; });
  game::GameEventManager::Instance().Add(link);
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
  return link;
}

// An event link records the event once, asks with the event popup, and its OK opens the event screen on
// the event's course with that course's ranking.
TEST(EventLink, OpensThePopupAndThenTheEventScreenWithItsRanking) {
  RankingWorld w;
  ASSERT_TRUE(EventOneOpenToday()) << "the test day (MOWRACE_TODAY) lies inside the shipped event 1";
  w.SeedRuns("0010", 3);
  int finished = 0, failed = 0;
  auto again = std::make_shared<game::SchemeEvent>(game::GameEventSceneType::Home,
                                                   "mowrace://event?event_id=1", nullptr, nullptr);
  auto link = RunLink("mowrace://event?event_id=1", &finished, &failed);
  EXPECT_EQ(GamePlayerPrefs::GetEventList(), std::vector<int>{1});
  ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
  EXPECT_EQ(w.Popup()->title->text(), game::Localize("event_info_0002"));
  EXPECT_NE(w.Popup()->text->text().find(game::Localize("course_name_0010")), std::string::npos);
  EXPECT_EQ(Shown(), nullptr);
  w.Tap(w.Popup()->yesButton->gameObject());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(link->IsFinish());
  EventView* view = Shown();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(mowrace::test::WaitPage(w, view));
  EXPECT_EQ(view->courseData.courseId, 10);
  ASSERT_NE(game::Utility::courseData, nullptr);
  EXPECT_EQ(game::Utility::courseData->courseId, 10);
  EXPECT_EQ(view->rankingDataList.size(), 3u);
  EXPECT_EQ(view->period, game::EventPeriod::Open);
  EXPECT_EQ(w.Popup(), nullptr);
}

// Between the question and its answer the event can close or (in a broken data set) lose its course:
// the OK then brings a popup that says so, and no screen with a race.
TEST(EventLink, AnEventThatGoesAwayWhileAskedEndsInANotice) {
  struct Case {
    const char* name;
    void (*change)(game::MasterEvent&);
    const char* noticeKey;
  } cases[] = {
      {"closed", [](game::MasterEvent& e) { e.endTime = *game::LocalDateTime::Parse("2000-01-01 00:00:00"); },
       "event_info_0004"},
      {"no course", [](game::MasterEvent& e) { e.courseId = 9999; }, "event_info_0006"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RankingWorld w;
    ASSERT_TRUE(EventOneOpenToday()) << "the test day (MOWRACE_TODAY) lies inside the shipped event 1";
    int finished = 0, failed = 0;
    RunLink("event_id=1", &finished, &failed);
    ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
    const game::MasterEvent kept = Event(1);
    c.change(Event(1));
    w.Tap(w.Popup()->yesButton->gameObject());
    for (int i = 0; i < 5; ++i) w.Frame();
    Event(1) = kept;
    EXPECT_EQ(Shown(), nullptr);
    ASSERT_NE(w.Popup(), nullptr) << "the notice";
    EXPECT_EQ(w.Popup()->title->text(), game::Localize("event_info_0002"));
    const std::string key = game::Localize(c.noticeKey);
    EXPECT_EQ(w.Popup()->text->text().substr(0, 10), key.substr(0, 10));
    w.Tap(w.Popup()->yesButton->gameObject());
    EXPECT_EQ(w.Popup(), nullptr);
  }
}

}  // namespace
