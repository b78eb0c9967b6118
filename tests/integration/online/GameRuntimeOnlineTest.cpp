#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/room/EmbeddedRoom.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

// The game as the program composes it: the session and the VS race manager are there for the whole
// run, and with no room address configured the first search starts the game's own room service on
// loopback, announced to this user's other copies of the game.
TEST(GameRuntimeOnline, WithNoAddressConfiguredTheFirstSearchStartsTheEmbeddedRoomService) {
  const auto base = MakeTempDir("online-runtime");
  setenv("MOWRACE_PROFILE_DIR", base.c_str(), 1);
  setenv("MOWRACE_CONFIG", (base / "none.json").c_str(), 1);
  unsetenv("MOWRACE_ROOM_ADDRESS");
  platform::PlayerPrefs::Open(base / "profiles" / "a");
  {
    auto engine = std::make_unique<engine::Engine>();
    auto runtime = std::make_unique<game::GameRuntime>(*engine, game::GameRuntime::Config{});
    game::RoomSessionManager* session = game::RoomSessionManager::Instance();
    game::VSRaceManager* vs = game::VSRaceManager::Instance();
    ASSERT_NE(session, nullptr);
    ASSERT_NE(vs, nullptr);
    EXPECT_EQ(session->state, game::RoomSessionManager::State::NotConnect);
    EXPECT_FALSE(std::filesystem::exists(platform::EmbeddedRoom::RoomFile(base)));

    vs->EnterRoom();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!session->InRoom() && std::chrono::steady_clock::now() < deadline) {
      runtime->Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(session->InRoom());
    EXPECT_EQ(session->Room()->maxPlayers, 2);
    EXPECT_TRUE(std::filesystem::exists(platform::EmbeddedRoom::RoomFile(base)));
    EXPECT_TRUE(platform::EmbeddedRoom::Answers(
        "127.0.0.1", platform::EmbeddedRoom::StartIfNeeded({}, base, "0.1").Address().port, "0.1",
        std::chrono::milliseconds(1000)));
    runtime.reset();
    engine.reset();
  }
  // The service went with the game, and so did its announcement.
  EXPECT_FALSE(std::filesystem::exists(platform::EmbeddedRoom::RoomFile(base)));
  platform::PlayerPrefs::Close();
  unsetenv("MOWRACE_PROFILE_DIR");
  unsetenv("MOWRACE_CONFIG");
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
}

}  // namespace
}  // namespace mowrace::test
