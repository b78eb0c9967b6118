#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/ranking/RankingView.h"
#include "game/server/Communication.h"
#include "platform/net/ServerSettings.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace {

using game::GamePlayerPrefs;
using game::RankingItem;
using game::RankingView;
using mowrace::test::RankingWorld;

bool Interactable(const game::CustomButton* b) {
  return b->interactable;
}
bool Shown(const engine::Component* c) {
  return c->gameObject()->activeInHierarchy();
}

// The rows the list shows, top to bottom, by rank text.
std::vector<int> ShownRanks(const RankingView& view) {
  std::vector<int> ranks;
  for (const RankingItem* item : view.rankingList->itemList)
    if (item->IsActivated()) ranks.push_back(std::stoi(item->rankValue->text()));
  return ranks;
}

struct PageState {
  int page;
  int rows;       // records the page holds
  int firstRank;  // overall rank of its first row
  bool up, top, down;
};

// 120 runs on course 1, the player 75th: three pages, each page's ranks counted from the page, the
// buttons that lead off the ends switched off, and the player's own row yellow on page 1.
TEST(RankingView, PagesThroughAHundredAndTwentyRecords) {
  RankingWorld w;
  const int64_t first = w.SeedRuns("0001", 120);
  w.SeedRuns("0002", 3000, 1000);               // the other courses' records stay out of this one
  const int me = static_cast<int>(first) + 74;  // Racer74, the 75th time
  GamePlayerPrefs::SetUserId(me);
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0001"), 60.74f);
  RankingView* view = w.OpenRanking(1);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->recordNum, 120);
  EXPECT_EQ(view->rankingText->text(), "Your rank: 75  ·  120 racers");
  EXPECT_EQ(view->currentRecord->text(), "01:00:740");
  EXPECT_TRUE(Shown(view->searchButton));
  EXPECT_FALSE(Shown(view->nextButton));
  EXPECT_FALSE(Shown(view->noRecord));

  const std::vector<PageState> pages = {
      {0, 50, 1, false, false, true},
      {1, 50, 51, true, true, true},
      {2, 20, 101, true, true, false},
  };
  for (const PageState& p : pages) {
    SCOPED_TRACE("page " + std::to_string(p.page));
    if (p.page > 0) {
      w.WaitButtonLock();
      w.Tap(view->downButton->gameObject());
      ASSERT_TRUE(w.WaitPage(view));
    }
    ASSERT_EQ(view->currentPage, p.page);
    ASSERT_EQ(static_cast<int>(view->rankingDataList.size()), p.rows);
    EXPECT_EQ(view->rankingDataList.front().rankingData.rank, p.firstRank);
    EXPECT_EQ(view->rankingDataList.back().rankingData.rank, p.firstRank + p.rows - 1);
    EXPECT_EQ(view->rankingDataList.front().rankingData.name, "Racer" + std::to_string(p.firstRank - 1));
    EXPECT_EQ(ShownRanks(*view).front(), p.firstRank);
    EXPECT_EQ(Interactable(view->upButton), p.up);
    EXPECT_EQ(Interactable(view->topButton), p.top);
    EXPECT_EQ(Interactable(view->downButton), p.down);
    for (const game::RankingData& row : view->rankingDataList)
      EXPECT_EQ(row.isMyRecord, row.rankingData.rank == 75) << row.rankingData.rank;
  }

  // Down on the last page asks for nothing further: the page stays 2.
  view->GoDown();
  ASSERT_TRUE(w.WaitPage(view));
  EXPECT_EQ(view->currentPage, 2);
  // Up, then top.
  view->GoUp();
  ASSERT_TRUE(w.WaitPage(view));
  ASSERT_EQ(view->currentPage, 1);
  EXPECT_EQ(view->rankingDataList.front().rankingData.rank, 51);

  // Page 1 holds the player (rank 75, its 25th row): scrolled half way down, the row is on screen, and
  // it alone is yellow and highlighted.
  view->rankingList->scrollRect->setNormalizedPosition({0.0f, 0.5f});
  w.Frame();
  int mine = 0;
  for (RankingItem* item : view->rankingList->itemList) {
    if (!item->IsActivated()) continue;
    const bool own = item->rankingData.isMyRecord;
    EXPECT_EQ(own, item->rankingData.rankingData.rank == 75);
    EXPECT_EQ(item->nameValue->color, own ? RankingItem::OWN_COLOR : RankingItem::OTHER_COLOR);
    EXPECT_EQ(item->rankValue->color, own ? RankingItem::OWN_COLOR : RankingItem::OTHER_COLOR);
    EXPECT_EQ(item->timeValue->color, own ? RankingItem::OWN_COLOR : RankingItem::OTHER_COLOR);
    EXPECT_EQ(item->highlight->activeSelf(), own);
    mine += own ? 1 : 0;
  }
  EXPECT_EQ(mine, 1) << "head " << view->rankingList->headIndex << " p "
                     << view->rankingList->NormalizedPosition() << " content "
                     << view->rankingList->listContainer->sizeDelta.y;

  w.WaitButtonLock();
  w.Tap(view->topButton->gameObject());
  ASSERT_TRUE(w.WaitPage(view));
  EXPECT_EQ(view->currentPage, 0);
  EXPECT_EQ(view->rankingDataList.front().rankingData.rank, 1);
  EXPECT_FALSE(Interactable(view->upButton));
}

// Down then straight back Up while page 2 is slow to come: page 2's late reply is dropped, and page 1
// keeps its own rows and ranks (once page 2's rows were built as page 1's, numbered from 1).
TEST(RankingView, ALateReplyForAPageNoLongerAskedForIsDropped) {
  RankingWorld w;
  w.SeedRuns("0001", 120);
  RankingView* view = w.OpenRanking(1);
  ASSERT_NE(view, nullptr);
  w.DelayRankingPage(1, std::chrono::milliseconds(600));
  w.Tap(view->downButton->gameObject());
  ASSERT_EQ(view->currentPage, 1);
  w.Tap(view->upButton->gameObject());
  ASSERT_EQ(view->currentPage, 0);
  ASSERT_TRUE(w.WaitPage(view));
  w.DelayRankingPage(-1, std::chrono::milliseconds(0));
  EXPECT_EQ(view->currentPage, 0);
  ASSERT_EQ(view->rankingDataList.size(), 50u);
  EXPECT_EQ(view->rankingDataList.front().rankingData.name, "Racer0");
  EXPECT_EQ(view->rankingDataList.front().rankingData.rank, 1);
  EXPECT_EQ(view->rankingDataList.back().rankingData.name, "Racer49");
  EXPECT_EQ(ShownRanks(*view).front(), 1);
  EXPECT_FALSE(Interactable(view->upButton));
  EXPECT_TRUE(Interactable(view->downButton));
}

// A course nobody has raced: the no-record text, no list, and no way to page.
TEST(RankingView, EmptyCourseShowsTheNoRecordText) {
  RankingWorld w;
  w.SeedRuns("0001", 3);
  RankingView* view = w.OpenRanking(3);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view->noRecord));
  EXPECT_EQ(view->noRecord->text(), "Nobody has set a time on this course yet.");
  EXPECT_FALSE(view->container->activeSelf());
  EXPECT_EQ(view->recordNum, 0);
  EXPECT_EQ(view->LastPage(), 0);
  EXPECT_FALSE(Interactable(view->upButton));
  EXPECT_FALSE(Interactable(view->topButton));
  EXPECT_FALSE(Interactable(view->downButton));
  // No best time of the player's own: nothing to share, and no rank to tell.
  EXPECT_FALSE(Interactable(view->snsButton));
  EXPECT_EQ(view->currentRecord->text(), "No record yet");
  EXPECT_EQ(view->rankingText->text(), "Unranked  ·  0 racers");
}

// Fifty records are one page; after a race the form has next and retry and no search.
// One racer on the course is one "racer".
TEST(RankingView, ASingleRacerIsCountedInTheSingular) {
  RankingWorld w;
  w.SeedRuns("0004", 1);
  RankingView* view = w.OpenRanking(4);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->rankingText->text(), "Unranked  ·  1 racer");
}

TEST(RankingView, AfterRaceFormWithOnePage) {
  RankingWorld w;
  w.SeedRuns("0002", 50);
  RankingView* view = w.OpenRanking(2, true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->afterRace);
  EXPECT_EQ(view->rankingDataList.size(), 50u);
  EXPECT_FALSE(Interactable(view->downButton));
  EXPECT_FALSE(Interactable(view->upButton));
  EXPECT_FALSE(Shown(view->searchButton));
  EXPECT_TRUE(Shown(view->nextButton));
  EXPECT_TRUE(Shown(view->retryButton));
  EXPECT_EQ(view->nextButtonText->text(), "Next Course");
}

// The first ranking after a race brings the after-race tips over it; the next one does not.
TEST(RankingView, TheFirstRankingAfterARaceOpensTheTipsOverItOnce) {
  RankingWorld w;
  w.SeedRuns("0002", 5);
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Race);
  RankingView* first = w.OpenRanking(2, true);
  ASSERT_NE(first, nullptr);
  w.Frame();
  EXPECT_NE(game::UIViewManager::Instance().GetView(game::UIViewName::tipsView), nullptr);
  EXPECT_TRUE(GamePlayerPrefs::IsSawTutorialTips(2));
  game::UIViewManager::Instance().RemoveView(
      game::UIViewManager::Instance().GetView(game::UIViewName::tipsView));
  game::UIViewManager::Instance().RemoveView(first);
  w.Frame();
  const std::size_t queued = game::GameEventManager::Instance().Count();
  ASSERT_NE(w.OpenRanking(2, true), nullptr);
  EXPECT_EQ(game::GameEventManager::Instance().Count(), queued) << "seen once: no second tips";
  RankingView* browsing = w.OpenRanking(2, false);
  ASSERT_NE(browsing, nullptr);
  EXPECT_EQ(game::GameEventManager::Instance().Count(), queued);
}

// With the server gone the view still opens: no list, rank "--", total 0, and it can be closed.
TEST(RankingView, NoServerStillOpensAndCloses) {
  RankingWorld w;
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::BestTrackKey("0001"), 61.0f);
  platform::ServerSettings dead;
  dead.serverUrl = "http://127.0.0.1:1/api";
  dead.timeout = std::chrono::milliseconds(500);
  game::Communication::Instance()->Configure(dead);
  bool closed = false;
  auto* view = game::UIViewManager::Instance().AddView<RankingView>("rankingView", true);
  ASSERT_NE(view, nullptr);
  view->Init(w.Course(1), [&] { closed = true; });
  ASSERT_TRUE(w.WaitPage(view));
  EXPECT_EQ(view->rankingText->text(), "Your rank: --  ·  0 racers");
  EXPECT_FALSE(view->container->activeSelf());
  w.Tap(view->closeButton->gameObject());
  EXPECT_TRUE(closed);
  EXPECT_EQ(game::UIViewManager::Instance().GetView("rankingView"), nullptr);
}

// Without a mouse: Esc presses the top layer's cancel button, so it closes the search first and then
// the ranking.
TEST(RankingView, EscapeClosesTheSearchThenTheRanking) {
  RankingWorld w;
  w.SeedRuns("0001", 60);
  bool closed = false;
  auto* view = game::UIViewManager::Instance().AddView<RankingView>("rankingView", true);
  ASSERT_NE(view, nullptr);
  view->Init(w.Course(1), [&] { closed = true; });
  ASSERT_TRUE(w.WaitPage(view));
  w.Tap(view->searchButton->gameObject());
  ASSERT_NE(game::UIViewManager::Instance().GetView("userSearchView"), nullptr);
  auto key = [&](engine::KeyCode code) {
    w.runtime().input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, code));
    w.Frame();
    w.runtime().input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, code));
    w.Frame();
  };
  key(engine::KeyCode::Escape);
  EXPECT_EQ(game::UIViewManager::Instance().GetView("userSearchView"), nullptr);
  EXPECT_FALSE(closed);
  w.WaitButtonLock();
  key(engine::KeyCode::Escape);
  EXPECT_TRUE(closed);
  EXPECT_EQ(game::UIViewManager::Instance().GetView("rankingView"), nullptr);
}

// The ranking with the keys alone: ↓ walks from row to row down past the first screenful, the list
// scrolls along and the keys stay on the row they chose while its widgets are re-used for other rows;
// ↑ walks back up; Page Down moves a screenful.
TEST(RankingView, TheKeysWalkTheRowsAndTheListFollows) {
  RankingWorld w;
  w.SeedRuns("0001", 40);
  auto* view = game::UIViewManager::Instance().AddView<RankingView>("rankingView", true);
  ASSERT_NE(view, nullptr);
  view->Init(w.Course(1), nullptr);
  ASSERT_TRUE(w.WaitPage(view));
  w.Frame();
  auto key = [&](engine::KeyCode code) {
    w.runtime().input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyDown, code));
    w.runtime().input().Enqueue(engine::InputEvent::Key(engine::InputEvent::Type::KeyUp, code));
    w.Frame();
    w.Frame();
  };
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  // The rank shown on the row the keys are on, 0 when they are not on a row.
  auto focusedRank = [&]() -> int {
    for (RankingItem* item : view->rankingList->itemList)
      if (item->IsActivated() && keys->focused() == item->raceButton)
        return std::stoi(item->rankValue->text());
    return 0;
  };
  auto shown = [&] {
    const engine::PixelRect& list = view->rankingList->viewportRectTransform->screenRect();
    const engine::PixelRect& row =
        keys->focused()->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
    return row.y >= list.y - 0.5f && row.y + row.h <= list.y + list.h + 0.5f;
  };
  keys->SetFocus(view->rankingList->itemList.front()->raceButton);
  w.Frame();
  ASSERT_EQ(focusedRank(), 1);
  for (int rank = 2; rank <= 20; ++rank) {
    key(engine::KeyCode::DownArrow);
    ASSERT_EQ(focusedRank(), rank);
    EXPECT_TRUE(shown()) << "rank " << rank;
  }
  EXPECT_GT(view->rankingList->headIndex, 0) << "the list has scrolled";
  for (int rank = 19; rank >= 10; --rank) {
    key(engine::KeyCode::UpArrow);
    ASSERT_EQ(focusedRank(), rank);
    EXPECT_TRUE(shown()) << "rank " << rank;
  }
  const int head = view->rankingList->headIndex;
  key(engine::KeyCode::PageDown);
  EXPECT_GT(view->rankingList->headIndex, head) << "a screenful further";
  EXPECT_GT(focusedRank(), 10);
  EXPECT_TRUE(shown());
}

// The paging buttons beside the list are one size, drawn apart.
TEST(RankingView, ThePagingButtonsAreOneSize) {
  RankingWorld w;
  w.SeedRuns("0001", 5);
  auto* view = game::UIViewManager::Instance().AddView<RankingView>("rankingView", true);
  ASSERT_NE(view, nullptr);
  view->Init(w.Course(1), nullptr);
  ASSERT_TRUE(w.WaitPage(view));
  w.Frame();
  auto rect = [](game::CustomButton* b) {
    return b->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  };
  const engine::PixelRect top = rect(view->topButton), up = rect(view->upButton),
                          down = rect(view->downButton);
  EXPECT_FLOAT_EQ(up.h, top.h);
  EXPECT_FLOAT_EQ(down.h, top.h);
  EXPECT_FLOAT_EQ(up.w, top.w);
  EXPECT_FLOAT_EQ(down.w, top.w);
  EXPECT_LE(top.y + top.h, up.y) << "top and up apart";
  EXPECT_LE(up.y + up.h, down.y) << "up and down apart";
}

}  // namespace
