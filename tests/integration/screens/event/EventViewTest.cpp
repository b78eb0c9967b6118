#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/data/LocalDateTime.h"
#include "game/screens/event/EventView.h"
#include "game/server/Communication.h"
#include "game/services/PlatformServices.h"
#include "game/services/SnsUtility.h"
#include "platform/net/ServerSettings.h"
#include "platform/share/Clipboard.h"
#include "tests/integration/screens/event/EventWorld.h"

namespace {

using game::EventPeriod;
using game::EventView;
using game::GamePlayerPrefs;
using game::LocalDateTime;
using mowrace::test::EventClock;
using mowrace::test::OpenEvent;
using mowrace::test::RankingWorld;

bool Shown(const engine::Component* c) {
  return c->gameObject()->activeInHierarchy();
}

LocalDateTime At(const char* text) {
  return *LocalDateTime::Parse(text);
}

void CloseAll(RankingWorld& w) {
  while (game::PopupView* popup = w.Popup()) game::UIViewManager::Instance().RemoveView(popup);
  if (game::UIView* view = game::UIViewManager::Instance().GetView("eventView"))
    game::UIViewManager::Instance().RemoveView(view);
  w.Frame();
}

// The shipped events (course 10 from 2026-12-01 to the end of 2027, course 11 in the second quarter of
// 2027) read at moments around their edges: the start is inside the period, the end is not. Only an open
// event, or a one-way course no event names, offers the race; the others say why, on the screen and in a
// popup.
TEST(EventView, TheOpenPeriodFollowsTheMasterDates) {
  struct Case {
    int course;
    const char* now;
    EventPeriod period;
    const char* periodLine;
    const char* notice;  // empty: the race is offered
  } cases[] = {
      {10, "2026-11-30 23:59:59", EventPeriod::NotYet, "Open from 2026/12/01 00:00:00 to 2027/12/31 23:59:59",
       "This event opens on 2026/12/01 00:00:00."},
      {10, "2026-12-01 00:00:00", EventPeriod::Open, "Open from 2026/12/01 00:00:00 to 2027/12/31 23:59:59",
       ""},
      {10, "2027-12-31 23:59:58", EventPeriod::Open, "Open from 2026/12/01 00:00:00 to 2027/12/31 23:59:59",
       ""},
      {10, "2027-12-31 23:59:59", EventPeriod::Closed, "Open from 2026/12/01 00:00:00 to 2027/12/31 23:59:59",
       "This event ended on 2027/12/31 23:59:59."},
      {11, "2027-03-31 12:00:00", EventPeriod::NotYet, "Open from 2027/04/01 00:00:00 to 2027/06/30 23:59:59",
       "This event opens on 2027/04/01 00:00:00."},
      {11, "2027-05-15 12:00:00", EventPeriod::Open, "Open from 2027/04/01 00:00:00 to 2027/06/30 23:59:59",
       ""},
      {11, "2027-07-01 00:00:00", EventPeriod::Closed, "Open from 2027/04/01 00:00:00 to 2027/06/30 23:59:59",
       "This event ended on 2027/06/30 23:59:59."},
      {12, "2027-05-15 12:00:00", EventPeriod::None, "", ""},
  };
  RankingWorld w;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.course) + " at " + c.now);
    EXPECT_EQ(game::PeriodAt(game::FindCourseEvent(c.course, At(c.now)), At(c.now)), c.period);
    EventClock clock(At(c.now));
    EventView* view = OpenEvent(w, c.course);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->period, c.period);
    EXPECT_EQ(view->periodText->text(), c.periodLine);
    const bool offered = std::string(c.notice).empty();
    EXPECT_EQ(Shown(view->tryButton), offered);
    EXPECT_EQ(Shown(view->closedText), !offered);
    if (!offered) {
      EXPECT_EQ(view->closedText->text(), c.notice);
      ASSERT_NE(w.Popup(), nullptr);
      EXPECT_EQ(w.Popup()->text->text(), c.notice);
      // Even a press that reaches the race action does not start a race.
      view->GoTry();
      w.Frame();
      EXPECT_NE(game::UIViewManager::Instance().GetView("eventView"), nullptr);
    } else {
      EXPECT_EQ(w.Popup(), nullptr);
    }
    CloseAll(w);
  }
}

struct PageState {
  int page;
  int rows;
  int firstRank;
  bool up, top, down;
};

// 120 runs on the event course, the player's the 75th: three pages whose ranks count on from the page
// before, the player's own row marked on the second, the ends of the paging switched off, and the other
// courses' runs kept out.
TEST(EventView, PagesThroughTheEventCoursesRankingWithThePlayersRow) {
  RankingWorld w;
  EventClock clock(At("2027-01-10 10:00:00"));
  const int64_t first = w.SeedRuns("0010", 120);
  w.SeedRuns("0001", 70, 500);
  const int me = static_cast<int>(first) + 74;
  GamePlayerPrefs::SetUserId(me);
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0010"), 60.74f);
  EventView* view = OpenEvent(w, 10);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->recordNum, 120);
  EXPECT_EQ(view->currentRecord->text(), "01:00:740");
  EXPECT_EQ(view->rankingText->text(), "Your rank: 75  ·  120 racers");
  EXPECT_TRUE(view->snsButton->interactable);
  EXPECT_FALSE(Shown(view->noRecord));

  const std::vector<PageState> pages = {
      {0, 50, 1, false, false, true}, {1, 50, 51, true, true, true}, {2, 20, 101, true, true, false}};
  for (const PageState& p : pages) {
    SCOPED_TRACE("page " + std::to_string(p.page));
    if (p.page > 0) {
      w.WaitButtonLock();
      w.Tap(view->downButton->gameObject());
      ASSERT_TRUE(mowrace::test::WaitPage(w, view));
    }
    EXPECT_EQ(view->currentPage, p.page);
    ASSERT_EQ(static_cast<int>(view->rankingDataList.size()), p.rows);
    EXPECT_EQ(view->rankingDataList.front().rankingData.rank, p.firstRank);
    EXPECT_EQ(view->rankingDataList.back().rankingData.rank, p.firstRank + p.rows - 1);
    EXPECT_EQ(view->upButton->interactable, p.up);
    EXPECT_EQ(view->topButton->interactable, p.top);
    EXPECT_EQ(view->downButton->interactable, p.down);
    int own = 0;
    for (const game::RankingData& row : view->rankingDataList)
      if (row.isMyRecord) {
        ++own;
        EXPECT_EQ(row.rankingData.rank, 75);
        EXPECT_EQ(row.trackSceneName, "Track0010");
      }
    EXPECT_EQ(own, p.page == 1 ? 1 : 0);
  }
  w.WaitButtonLock();
  w.Tap(view->topButton->gameObject());
  ASSERT_TRUE(mowrace::test::WaitPage(w, view));
  EXPECT_EQ(view->currentPage, 0);
  EXPECT_EQ(view->rankingDataList.front().rankingData.rank, 1);
}

// The event ranking drops a late reply for a page no longer asked for as the ranking does: Down then
// straight back Up while page 2 is slow leaves page 1's rows and ranks.
TEST(EventView, ALateReplyForAPageNoLongerAskedForIsDropped) {
  RankingWorld w;
  EventClock clock(At("2027-01-10 10:00:00"));
  w.SeedRuns("0010", 120);
  EventView* view = OpenEvent(w, 10);
  ASSERT_NE(view, nullptr);
  w.DelayRankingPage(1, std::chrono::milliseconds(600));
  w.Tap(view->downButton->gameObject());
  ASSERT_EQ(view->currentPage, 1);
  w.Tap(view->upButton->gameObject());
  ASSERT_EQ(view->currentPage, 0);
  ASSERT_TRUE(mowrace::test::WaitPage(w, view));
  w.DelayRankingPage(-1, std::chrono::milliseconds(0));
  EXPECT_EQ(view->currentPage, 0);
  ASSERT_EQ(view->rankingDataList.size(), 50u);
  EXPECT_EQ(view->rankingDataList.front().rankingData.name, "Racer0");
  EXPECT_EQ(view->rankingDataList.front().rankingData.rank, 1);
  EXPECT_EQ(view->rankingDataList.back().rankingData.name, "Racer49");
  EXPECT_FALSE(view->upButton->interactable);
  EXPECT_TRUE(view->downButton->interactable);
}

// How many runs the course has decides the paging and the empty notice; without a best time there is
// nothing to share and no rank, and the race is still offered.
TEST(EventView, RecordCountsAndAMissingBestTime) {
  struct Case {
    int runs;
    bool bestTime;
    int lastPage;
    bool empty;
  } cases[] = {{0, false, 0, true}, {50, true, 0, false}, {51, false, 1, false}};
  EventClock clock(At("2027-01-10 10:00:00"));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.runs) + " runs");
    RankingWorld w;
    if (c.runs > 0) w.SeedRuns("0010", c.runs);
    if (c.bestTime) GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0010"), 62.5f);
    EventView* view = OpenEvent(w, 10);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LastPage(), c.lastPage);
    EXPECT_EQ(Shown(view->noRecord), c.empty);
    EXPECT_EQ(view->container->activeInHierarchy(), !c.empty);
    EXPECT_EQ(view->downButton->interactable, c.lastPage > 0);
    EXPECT_FALSE(view->upButton->interactable);
    EXPECT_EQ(view->snsButton->interactable, c.bestTime);
    EXPECT_EQ(Shown(view->rankingText), c.bestTime);
    EXPECT_EQ(view->currentRecord->text(), c.bestTime ? "01:02:500" : "No record yet");
    EXPECT_TRUE(Shown(view->tryButton));
  }
}

// Without the server the page is not built: the rank reads "--", paging stays off, close still closes
// and runs the opener's action.
TEST(EventView, AFailedRequestLeavesTheRestWorking) {
  RankingWorld w;
  EventClock clock(At("2027-01-10 10:00:00"));
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0010"), 61.0f);
  platform::ServerSettings settings;
  settings.serverUrl = "http://127.0.0.1:9";
  if (game::Communication* channel = game::Communication::Instance()) channel->Configure(settings);
  auto* view = dynamic_cast<EventView*>(game::UIViewManager::Instance().AddView("eventView", true));
  ASSERT_NE(view, nullptr);
  int closed = 0;
  view->InitForAfterRace(w.Course(10), [&] { ++closed; });
  ASSERT_TRUE(mowrace::test::WaitPage(w, view));
  EXPECT_TRUE(view->afterRace);
  EXPECT_TRUE(view->rankingDataList.empty());
  EXPECT_FALSE(view->container->activeInHierarchy());
  EXPECT_EQ(view->rankingText->text(), "Your rank: --  ·  0 racers");
  EXPECT_FALSE(view->downButton->interactable);
  EXPECT_FALSE(view->topButton->interactable);
  EXPECT_TRUE(view->snsButton->interactable);
  w.WaitButtonLock();
  w.Tap(view->closeButton->gameObject());
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(game::UIViewManager::Instance().GetView("eventView"), nullptr);
}

// The clipboard of the share sheet on a desktop.
class NoteClipboard : public platform::Clipboard {
 public:
  std::optional<std::string> text;
  bool SetText(const std::string& t) override {
    text = t;
    return true;
  }
  std::optional<std::string> GetText() override { return text; }
};

// Share sends the shown best time of the event course, with the course's share link, to the share sheet.
TEST(EventView, ShareSendsTheBestTimeOfTheEventCourse) {
  RankingWorld w;
  EventClock clock(At("2027-01-10 10:00:00"));
  auto clipboard = std::make_shared<NoteClipboard>();
  game::PlatformServices::Current().clipboard = clipboard;
  GamePlayerPrefs::SetUserId(static_cast<int>(w.SeedRuns("0010", 2)));
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0010"), 62.5f);
  EventView* view = OpenEvent(w, 10);
  ASSERT_NE(view, nullptr);
  w.WaitButtonLock();
  w.Tap(view->snsButton->gameObject());
  ASSERT_TRUE(clipboard->text.has_value());
  EXPECT_EQ(*clipboard->text, game::SnsUtility::GetSnsMessage(10, "01:02:500"));
  EXPECT_NE(clipboard->text->find("01:02:500"), std::string::npos);
  EXPECT_NE(clipboard->text->find("track_id=10"), std::string::npos);
  game::PlatformServices::Current().clipboard = nullptr;
}

}  // namespace
