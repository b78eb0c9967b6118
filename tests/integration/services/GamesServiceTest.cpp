#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/CustomButton.h"
#include "game/core/UIText.h"
#include "game/data/DataManager.h"
#include "game/data/MasterMissionCollection.h"
#include "game/services/AchievementUtility.h"
#include "game/services/AchievementsView.h"
#include "game/services/AnalysticUtility.h"
#include "game/services/AuthUtility.h"
#include "game/services/ServiceTexts.h"
#include "platform/games/LocalGamesService.h"
#include "tests/integration/services/ServicesWorld.h"

namespace {

using game::AchievementUtility;
using game::AuthUtility;
using mowrace::test::ServicesWorld;

platform::ServiceSettings Settings(bool signIn, bool analytics = true) {
  platform::ServiceSettings s;
  s.games.signIn = signIn;
  s.analytics.enabled = analytics;
  return s;
}

// The lookup result is dereferenced unchecked, so the id must exist in the master list.
const game::MasterMission& Mission(int id) {
  return *game::DataManager::Instance().MasterMissionCollection()->Get(id);
}

TEST(GamesServiceTest, WithoutSignInMissionsReportNothingAndTheScreenStaysShut) {
  ServicesWorld world(Settings(false));
  std::optional<bool> outcome;
  // No frame runs before the check, so the refusal has to arrive during the call.
  AuthUtility::Auth([&](bool ok) { outcome = ok; });
  EXPECT_EQ(outcome, std::optional<bool>(false));
  EXPECT_FALSE(AuthUtility::AuthFlag());
  bool called = false;
  // Without sign-in the callback is dropped, not called with false, and no file is written to the
  // profile.
  AchievementUtility::Achieved(Mission(11), [&](bool) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_FALSE(std::filesystem::exists(world.profile / platform::LocalGamesService::kFileName));
  AchievementUtility::ShowAchievementsUI();
  EXPECT_EQ(game::AchievementsView::Current(), nullptr);
}

TEST(GamesServiceTest, SignedInAClearedMissionIsUnlockedAndShownOnTheAchievementsScreen) {
  ServicesWorld world(Settings(true));
  AuthUtility::Auth(nullptr);
  ASSERT_TRUE(AuthUtility::AuthFlag());
  std::optional<bool> outcome;
  AchievementUtility::Achieved(Mission(12), [&](bool ok) { outcome = ok; });
  EXPECT_EQ(outcome, std::optional<bool>(true));
  AchievementUtility::Achieved(Mission(21), nullptr);
  // Kept in the profile for the next run.
  platform::LocalGamesService again(world.profile, true);
  // This second service is built over the same profile folder, so it can know of the unlock only
  // from what the first one saved.
  EXPECT_TRUE(again.Find(Mission(12).achievementAnd)->unlocked());

  world.SettleButtons();
  AchievementUtility::ShowAchievementsUI();
  game::AchievementsView* view = game::AchievementsView::Current();
  ASSERT_NE(view, nullptr);
  const auto& missions = game::DataManager::Instance().MasterMissionCollection()->masterList;
  // One badge per mission, locked ones included; only 12 and 21 may be unlocked.
  EXPECT_EQ(view->badges().size(), missions.size());
  EXPECT_EQ(view->unlockedCount(), 2);
  for (const auto& badge : view->badges())
    EXPECT_EQ(badge.unlocked, badge.missionId == 12 || badge.missionId == 21) << badge.missionId;
  EXPECT_EQ(view->countText->text(), "2 / " + std::to_string(missions.size()));
  EXPECT_EQ(view->titleText->text(), game::ServiceText("achievement_title"));

  world.FrameSeconds(0.5f);
  world.Tap(view->closeButton->gameObject());
  world.Frame();
  EXPECT_EQ(game::AchievementsView::Current(), nullptr);
}

// The second Auth call does not repeat the first answer: its callback never runs, so the count
// stays at 1.
TEST(GamesServiceTest, SignInIsAttemptedOncePerRun) {
  ServicesWorld world(Settings(true));
  int answers = 0;
  AuthUtility::Auth([&](bool) { ++answers; });
  AuthUtility::Auth([&](bool) { ++answers; });
  EXPECT_EQ(answers, 1);
}

TEST(GamesServiceTest, TheFourAnalyticsEventsAsLinesAndNoneWhenSwitchedOff) {
  {
    ServicesWorld world(Settings(true));
    game::AnalysticUtility::RunTimeAttack(3);
    game::AnalysticUtility::RunVS(5);
    game::AnalysticUtility::ChangeMessage("Ready?", "Go go", "Done!");
    game::AnalysticUtility::ShareSns("Chooser");
    auto lines = world.AnalyticsLines();
    ASSERT_EQ(lines.size(), 4u);
    const nlohmann::json expected[] = {
        {{"event", "runTimeAttack"}, {"parameters", {{"courseId", 3}}}},
        {{"event", "runVS"}, {"parameters", {{"courseId", 5}}}},
        {{"event", "changeMsg"},
         {"parameters", {{"beforeStartMsg", "Ready?"}, {"startMsg", "Go go"}, {"goalMsg", "Done!"}}}},
        {{"event", "shareSns"}, {"parameters", {{"platform", "Chooser"}}}},
    };
    for (std::size_t i = 0; i < 4; ++i) {
      nlohmann::json line = nlohmann::json::parse(lines[i]);
      EXPECT_TRUE(line["time"].is_string());
      line.erase("time");
      EXPECT_EQ(line, expected[i]);
    }
  }
  ServicesWorld off(Settings(true, /*analytics=*/false));
  game::AnalysticUtility::RunTimeAttack(3);
  EXPECT_TRUE(off.AnalyticsLines().empty());
}

// The achievements screen with the keys alone: the arrows walk down its rows and the list follows to the
// last one; Esc closes it.
TEST(GamesServiceTest, TheAchievementsScreenWalksWithTheKeysAndEscCloses) {
  ServicesWorld world(Settings(true));
  AuthUtility::Auth(nullptr);
  world.SettleButtons();
  AchievementUtility::ShowAchievementsUI();
  game::AchievementsView* view = game::AchievementsView::Current();
  ASSERT_NE(view, nullptr);
  world.FrameSeconds(0.5f);
  engine::FocusNavigator* keys = engine::FocusNavigator::Find();
  const std::vector<engine::Transform*> rows = view->scroll->content->transform().children();
  ASSERT_GT(rows.size(), 3u);
  auto focusedRow = [&]() -> int {
    for (size_t i = 0; i < rows.size(); ++i)
      if (keys->focused() != nullptr && keys->focused()->gameObject() == rows[i]->gameObject())
        return static_cast<int>(i);
    return -1;
  };
  world.Key(engine::KeyCode::UpArrow);  // shows where the keys are
  for (int i = 0; i < 3 * static_cast<int>(rows.size()) && focusedRow() != static_cast<int>(rows.size()) - 1;
       ++i) {
    world.Key(focusedRow() < 0 && keys->focused() == view->closeButton ? engine::KeyCode::UpArrow
                                                                       : engine::KeyCode::DownArrow);
  }
  ASSERT_EQ(focusedRow(), static_cast<int>(rows.size()) - 1) << "the arrows reach the last row";
  world.Frame();
  const engine::PixelRect& list =
      view->scroll->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  const engine::PixelRect& last =
      rows.back()->gameObject()->GetComponent<engine::RectTransform>()->screenRect();
  EXPECT_LE(last.y + last.h, list.y + list.h + 0.5f) << "the list has followed down to it";
  EXPECT_GT(view->scroll->normalizedPosition().y, 0.5f);
  int pages = 0;
  for (; pages < static_cast<int>(rows.size()) && view->scroll->normalizedPosition().y > 0.0f; ++pages) {
    world.Key(engine::KeyCode::PageUp);
    EXPECT_GE(focusedRow(), 0) << "the keys stay in the list";
  }
  EXPECT_FLOAT_EQ(view->scroll->normalizedPosition().y, 0.0f) << "Page Up goes back to the top";
  EXPECT_GT(pages, 1);
  EXPECT_LT(pages, static_cast<int>(rows.size()) - 1) << "a page is more than a row";
  world.Key(engine::KeyCode::Escape);
  world.Frame();
  EXPECT_EQ(game::AchievementsView::Current(), nullptr);
}

}  // namespace
