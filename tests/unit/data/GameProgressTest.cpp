/*
 * Checks that tutorial, grade and course progress pass from GameDataManager through the preference
 * store and back. The manager has no player until Load has run, after which changes made through
 * the player are saved. RestartAndLoad reopens the store and replaces the manager, so values read
 * afterwards come from disk and not from memory left by the same test.
 */
#include <gtest/gtest.h>

#include "game/data/GameDataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "tests/unit/data/PrefsFixture.h"

namespace {

using game::GameDataManager;
using game::GamePlayerPrefs;
using game::Grade;
using game::TutorialProgress;

class GameProgressTest : public mowrace::test::PrefsFixture {
 protected:
  void TearDown() override {
    // The manager is a singleton that would otherwise carry this test's player into the next one.
    // It is reset before the base fixture takes its own state down.
    GameDataManager::ResetInstance();
    PrefsFixture::TearDown();
  }

  // A restart of the game: the store is reopened from disk and the progress loaded afresh.
  game::data::Player& RestartAndLoad() {
    Restart();
    GameDataManager::ResetInstance();
    GameDataManager::Instance().Load();
    // The player belongs to the new manager, so tests go on with this reference and not with one
    // obtained before the restart.
    return *GameDataManager::Instance().player();
  }
};

TEST_F(GameProgressTest, AFreshInstallStartsFromNothingAndWritesItBack) {
  GameDataManager& manager = GameDataManager::Instance();
  EXPECT_EQ(manager.player(), nullptr);
  EXPECT_TRUE(manager.clearedMissionJust.empty());
  manager.Load();
  ASSERT_NE(manager.player(), nullptr);
  EXPECT_EQ(manager.player()->tutorial().progress(), TutorialProgress::None);
  EXPECT_EQ(manager.player()->gameProgress().grade(), Grade::Invalid);
  EXPECT_TRUE(manager.player()->gameProgress().courseProgressDict.dict.empty());
  EXPECT_EQ(manager.player()->gameProgress().GetStatus(1), 0);

  // Load writes the tutorial and grade keys even when both are 0, but creates no course progress
  // key while there is no progress.
  platform::PreferenceStore disk = OnDisk();
  EXPECT_TRUE(disk.HasKey("KEY_TUTORIAL_PROGRESS"));
  EXPECT_EQ(disk.GetInt("KEY_TUTORIAL_PROGRESS", -1), 0);
  EXPECT_TRUE(disk.HasKey("KEY_GAME_GRADE"));
  EXPECT_EQ(disk.GetInt("KEY_GAME_GRADE", -1), 0);
  EXPECT_FALSE(disk.HasKey("KEY_GAME_PROGRESS"));
}

TEST_F(GameProgressTest, ProgressSurvivesARestart) {
  GameDataManager::Instance().Load();
  game::data::Player& player = *GameDataManager::Instance().player();
  player.tutorial().SetProgress(TutorialProgress::FirstIntro);
  player.gameProgress().SetGrade(Grade::Silver);
  player.gameProgress().SetStatus(3, 2);
  player.gameProgress().SetStatus(1, 5);
  // The second status for course 3 replaces the first, so two entries are expected after the
  // restart and not three.
  player.gameProgress().SetStatus(3, 4);

  game::data::Player& again = RestartAndLoad();
  EXPECT_EQ(again.tutorial().progress(), TutorialProgress::FirstIntro);
  EXPECT_GE(again.tutorial().progress(), TutorialProgress::Prologue);
  EXPECT_EQ(again.gameProgress().grade(), Grade::Silver);
  EXPECT_EQ(again.gameProgress().GetStatus(3), 4);
  EXPECT_EQ(again.gameProgress().GetStatus(1), 5);
  EXPECT_EQ(again.gameProgress().GetStatus(2), 0);
  ASSERT_EQ(again.gameProgress().courseProgressDict.dict.size(), 2u);
  EXPECT_EQ(again.gameProgress().courseProgressDict.dict.at(3).courseId, 3);
}

TEST_F(GameProgressTest, StoredProgressThatCannotBeReadStartsEmptyAndIsLeftAlone) {
  // The three texts fail at different depths: invalid syntax, an array where an object is
  // expected, and a string where courseId needs a number.
  for (const char* stored : {"{not json", "[1,2]", R"({"dict":[{"courseId":"one","status":1}]})"}) {
    GamePlayerPrefs::SetString(GamePlayerPrefs::KEY_GAME_PROGRESS, stored);
    testing::internal::CaptureStderr();
    game::data::Player& player = RestartAndLoad();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(player.gameProgress().courseProgressDict.dict.empty()) << stored;
    EXPECT_NE(err.find("course progress"), std::string::npos) << stored;
    // The unreadable text must remain as it was; loading may start from an empty dictionary but
    // must not save that over it.
    EXPECT_EQ(OnDisk().GetString("KEY_GAME_PROGRESS", ""), stored);
  }
}

}  // namespace
