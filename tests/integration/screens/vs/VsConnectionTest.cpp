#include <gtest/gtest.h>
#include <stdlib.h>

#include <memory>

#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/online/RoomSessionManager.h"
#include "game/race/Main.h"
#include "game/race/RaceScene.h"
#include "game/screens/vs/VSRoomScene.h"
#include "room/RoomServer.h"
#include "tests/integration/room/ChildProcess.h"
#include "tests/integration/screens/vs/VsWorld.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

// The room service goes away in the middle of a race: this player is back in the lobby with the lost
// connection's notice, not connected any more, and has paid the fee once.
TEST(VsConnection, ALostConnectionMidRaceGoesBackToTheLobbyWithANotice) {
  VsWorld world;
  world.Boot([] { game::GamePlayerPrefs::SetCoin(100); });
  auto lobby = world.scene();
  ASSERT_NE(lobby, nullptr);
  lobby->SetRoomMode();
  const auto peerProfiles = MakeTempDir("vs-lost-peer");
  setenv("MOWRACE_PROFILE_DIR", peerProfiles.c_str(), 1);
  room::test::ChildProcess peer({BuiltBinary("tests/integration/screens/vs/vs_test_peer").string(),
                                 "--profile", "b", "--user-id", "7", "--coins", "100"});
  std::shared_ptr<game::RaceScene> race;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        race = std::dynamic_pointer_cast<game::RaceScene>(game::GameSceneManager::Instance()->currentScene);
        return race && race->main && race->main->raceState == game::Main::RaceState::Driving;
      },
      60.0));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 50);
  world.room().Stop();
  ASSERT_TRUE(world.RunUntil(
      [&] { return world.scene() != nullptr && world.scene()->noticePopup() != nullptr; }, 20.0));
  auto back = world.scene();
  EXPECT_NE(back, lobby);
  EXPECT_EQ(back->state, game::VSRoomScene::State::Lobby);
  EXPECT_EQ(back->noticePopup()->text->text(), game::Localize("vs_connect_lost"));
  EXPECT_TRUE(game::RaceScene::onlineNotice.empty());
  EXPECT_EQ(race->main.get(), nullptr);
  ASSERT_TRUE(world.RunUntil([] {
    return game::RoomSessionManager::Instance()->state == game::RoomSessionManager::State::NotConnect;
  }));
  world.RunUntil([] { return false; }, 0.5);
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 50);
  EXPECT_EQ(game::GamePlayerPrefs::GetVSWin(), 0);
  unsetenv("MOWRACE_PROFILE_DIR");
  std::error_code ec;
  std::filesystem::remove_all(peerProfiles, ec);
}

}  // namespace
}  // namespace mowrace::test
