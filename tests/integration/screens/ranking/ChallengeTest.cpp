#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameEventManager.h"
#include "game/core/GameSceneManager.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/events/DeepLinkEvent.h"
#include "game/ghost/ReplayManager.h"
#include "game/ghost/ReplayMower.h"
#include "game/race/RaceScene.h"
#include "game/screens/ranking/RankingView.h"
#include "sim/replay/ReplayJson.h"
#include "tests/integration/screens/ranking/RankingWorld.h"

namespace {

using mowrace::test::RankingWorld;

// A short run for the challenged player, stored with their best time on course 1.
std::vector<game::ReplayData> SeedGhost(RankingWorld& w, int64_t userId, int64_t recordMs) {
  // The ghost is shown, with its owner's name over it.
  game::GamePlayerPrefs::SetInt(game::GamePlayerPrefs::OLD_GHOST_OPTION_KEY, 2);
  std::vector<game::ReplayData> run;
  for (int i = 0; i < 40; ++i) {
    game::ReplayData s;
    s.frame = 11 * (i + 1);
    s.time = static_cast<float>(s.frame) / 60.0f;
    s.pos = {1.5f + 0.25f * static_cast<float>(i), 0.0f, 3.0f + 0.125f * static_cast<float>(i)};
    s.angleY = 90.0f;
    run.push_back(s);
  }
  EXPECT_TRUE(w.storage().AttachReplay(userId, "0001", game::ReplayJson::Write(run), recordMs, recordMs));
  return run;
}

std::shared_ptr<game::RaceScene> CurrentRace() {
  game::GameSceneManager* manager = game::GameSceneManager::Instance();
  return manager ? std::dynamic_pointer_cast<game::RaceScene>(manager->currentScene) : nullptr;
}

// The race has started against `userId`'s downloaded run: the ghost replays its samples.
void ExpectRaceAgainst(RankingWorld& w, int64_t userId, const std::string& name,
                       const std::vector<game::ReplayData>& run) {
  ASSERT_TRUE(w.Until([] { return CurrentRace() != nullptr; }));
  auto race = CurrentRace();
  EXPECT_TRUE(race->raceData.isChallenge);
  EXPECT_FALSE(race->raceData.isVS);
  EXPECT_EQ(race->raceData.ghostUserId, userId);
  EXPECT_EQ(race->raceData.ghostUserName, name);
  EXPECT_EQ(race->raceData.trackSceneName, "Track0001");
  game::ReplayManager& replay = game::ReplayManager::Instance();
  ASSERT_TRUE(w.Until([&] { return replay.existRecord; }));
  EXPECT_TRUE(race->replayMower->gameObject()->activeSelf());
  for (size_t i : {size_t{0}, size_t{17}, run.size() - 1}) {
    const glm::vec3 at = replay.spline.Sample(run[i].time).position;
    EXPECT_NEAR(at.x, run[i].pos.x, 1e-4f) << i;
    EXPECT_NEAR(at.z, run[i].pos.z, 1e-4f) << i;
  }
}

// A row's race button asks first, and yes races that row's player's run as the ghost.
TEST(Challenge, FromARankedRowToARaceAgainstItsRun) {
  RankingWorld w;
  const int64_t fastest = w.SeedRuns("0001", 10);
  const int64_t fourth = fastest + 3;  // Racer3, 01:00:030
  const auto run = SeedGhost(w, fourth, 60030);
  game::RankingView* view = w.OpenRanking(1);
  ASSERT_NE(view, nullptr);
  game::RankingItem* row = nullptr;
  for (game::RankingItem* item : view->rankingList->itemList)
    if (item->IsActivated() && item->rankingData.rankingData.userId == fourth) row = item;
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->nameValue->text(), "Racer3");
  EXPECT_EQ(row->timeValue->text(), "01:00:030");
  EXPECT_EQ(row->tuningValue->text(), "Speed 2 / Steering 4 / Accel 1");
  w.Tap(row->raceButton->gameObject());
  game::PopupView* popup = w.Popup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->title->text(), "Ghost Challenge");
  EXPECT_EQ(popup->text->text(), "Race against Racer3's ghost?");
  w.Tap(popup->yesButton->gameObject());
  ExpectRaceAgainst(w, fourth, "Racer3", run);
}

// Declining the question leaves the ranking where it was.
TEST(Challenge, NoKeepsTheRanking) {
  RankingWorld w;
  w.SeedRuns("0001", 4);
  game::RankingView* view = w.OpenRanking(1);
  ASSERT_NE(view, nullptr);
  w.Tap(view->rankingList->itemList.front()->raceButton->gameObject());
  ASSERT_NE(w.Popup(), nullptr);
  w.Tap(w.Popup()->noButton->gameObject());
  for (int i = 0; i < 30; ++i) w.Frame();
  EXPECT_EQ(CurrentRace(), nullptr);
  EXPECT_EQ(w.Popup(), nullptr);
  EXPECT_NE(game::UIViewManager::Instance().GetView("rankingView"), nullptr);
}

// A challenge link, run when a home-kind scene announces itself: the player is looked up, the question
// names them, their time and the course, and yes races their run.
TEST(Challenge, LinkLooksThePlayerUpAndRacesTheirRun) {
  RankingWorld w;
  const int64_t fastest = w.SeedRuns("0001", 3);
  const auto run = SeedGhost(w, fastest, 60000);
  int finished = 0, failed = 0;
  auto link = std::make_shared<game::SchemeEvent>(
      game::GameEventSceneType::Home,
      "mowrace://challenge?user_id=" + std::to_string(fastest) + "&track_id=1", [&] { ++finished; },
      [&] { ++failed; });
  EXPECT_EQ(link->type, game::SchemeEvent::EventType::Challenge);
  game::GameEventManager::Instance().Add(link);
  EXPECT_EQ(w.Popup(), nullptr);  // nothing before a home-kind scene
  game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
  ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
  EXPECT_EQ(w.Popup()->title->text(), "A Challenge!");
  EXPECT_EQ(w.Popup()->text->text(),
            "Racer0 has challenged you to beat 01:00:000 on Backyard Loop. Take the challenge?");
  w.Tap(w.Popup()->yesButton->gameObject());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_TRUE(link->IsFinish());
  ExpectRaceAgainst(w, fastest, "Racer0", run);
}

// A link to a course the game does not have, or that matches no form, ends in the error callback
// with no question asked.
TEST(Challenge, LinksWithNothingToOfferReportAnError) {
  RankingWorld w;
  const int64_t fastest = w.SeedRuns("0001", 1);
  for (const std::string& url :
       {"user_id=" + std::to_string(fastest) + "&track_id=999",
        std::string("track_id=1&user_id=") + std::to_string(fastest), std::string("hello")}) {
    SCOPED_TRACE(url);
    int failed = 0;
    auto link =
        std::make_shared<game::SchemeEvent>(game::GameEventSceneType::Home, url, nullptr, [&] { ++failed; });
    game::GameEventManager::Instance().Add(link);
    game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
    ASSERT_TRUE(w.Until([&] { return link->IsFinish(); }));
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(w.Popup(), nullptr);
  }
}

// A link to a player who has no time on the course, one the server does not know (once the link did
// nothing at all), or one the server cannot be asked about, says why there is nothing to race; OK ends
// it and no race starts.
TEST(Challenge, LinksWithNoRunToRaceSaySo) {
  struct Case {
    bool serverDown;
    int64_t userId;  // 0: Racer0, who has a time on another course only
    std::string message;
  };
  for (const Case& c :
       {Case{false, 0, "Racer0 has no time on Backyard Loop yet, so there is no ghost to race."},
        Case{
            false, 987654,
            "The game server does not know the player of this challenge (ID 987654), so there is no ghost to "
            "race."},
        Case{true, 0,
             "The challenge could not be loaded because the game server did not answer. "
             "Please open the link again later."}}) {
    SCOPED_TRACE(c.message);
    RankingWorld w;
    // Racer0 has a time on course 2 only.
    const int64_t other = w.SeedRuns("0002", 1);
    if (c.serverDown) w.StopServer();
    int finished = 0, failed = 0;
    auto link = std::make_shared<game::SchemeEvent>(
        game::GameEventSceneType::Home,
        "mowrace://challenge?user_id=" + std::to_string(c.userId != 0 ? c.userId : other) + "&track_id=1",
        [&] { ++finished; }, [&] { ++failed; });
    game::GameEventManager::Instance().Add(link);
    game::GameEventManager::Instance().Execute(game::GameEventSceneType::Home);
    ASSERT_TRUE(w.Until([&] { return w.Popup() != nullptr; }));
    EXPECT_EQ(w.Popup()->title->text(), "A Challenge!");
    EXPECT_EQ(w.Popup()->text->text(), c.message);
    w.Tap(w.Popup()->yesButton->gameObject());  // the OK of a one-button popup
    ASSERT_TRUE(w.Until([&] { return link->IsFinish(); }));
    for (int i = 0; i < 30; ++i) w.Frame();
    EXPECT_EQ(CurrentRace(), nullptr);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(failed, 1);
  }
}

// After a race: retry races the same course and next the next ordinary course, both without a ghost.
TEST(Challenge, AfterRaceRetryAndNextRaceWithoutAGhost) {
  struct Case {
    const char* name;
    bool next;
  };
  for (const Case c : {Case{"retry", false}, Case{"next", true}}) {
    SCOPED_TRACE(c.name);
    RankingWorld w;
    w.SeedRuns("0001", 5);
    game::RankingView* view = w.OpenRanking(1, true);
    ASSERT_NE(view, nullptr);
    w.Tap(c.next ? view->nextButton->gameObject() : view->retryButton->gameObject());
    ASSERT_TRUE(w.Until([] { return CurrentRace() != nullptr; }));
    const game::RaceData& data = CurrentRace()->raceData;
    const game::CourseData* want =
        c.next ? game::DataManager::Instance().courseDataTable.GetNext(1) : &w.Course(1);
    ASSERT_NE(want, nullptr);
    EXPECT_EQ(data.trackSceneName, want->sceneName);
    EXPECT_EQ(data.courseData, want);
    EXPECT_NE(data.trackSceneName, c.next ? "Track0001" : "");
    EXPECT_EQ(data.ghostUserId, 0);
    EXPECT_FALSE(data.isChallenge);
    EXPECT_FALSE(data.isVS);
  }
}

}  // namespace
