#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "backend/SqliteStorage.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/mower/LawnMower.h"
#include "game/online/VSRaceManager.h"
#include "game/race/Main.h"
#include "game/race/RaceResultPerformanceView.h"
#include "game/race/RaceScene.h"
#include "game/race/RaceView.h"
#include "game/screens/vs/VSLobbyView.h"
#include "game/screens/vs/VSRoomScene.h"
#include "game/screens/vs/VsRankingView.h"
#include "tests/integration/room/ChildProcess.h"
#include "tests/integration/screens/vs/VsWorld.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"
#include "tests/support/UiDriver.h"

namespace mowrace::test {
namespace {

struct Pixels {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Pixels in the rectangle (fractions of the picture) that pass `test`.
  int Count(float x0, float y0, float x1, float y1,
            const std::function<bool(const unsigned char*)>& test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x)
        if (test(&rgba[(static_cast<size_t>(y) * width + x) * 4])) ++n;
    return n;
  }
};

Pixels Shot(VsWorld& w, const std::string& name, int frames = 40) {
  w.RunUntil([&frames] { return --frames <= 0; }, 30.0);
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  const std::filesystem::path path = std::filesystem::path(dir ? dir : ".") / name;
  EXPECT_TRUE(w.runtime().Screenshot(path.string()));
  Pixels p;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4);
  if (data == nullptr) return p;
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

bool Cream(const unsigned char* px) {
  return px[0] > 235 && px[1] > 235 && px[2] > 215;
}

struct Shots {
  platform::SystemLanguage language;
  const char* tag;
  int width, height;
};

class VsScreenshots : public ::testing::TestWithParam<Shots> {};

// The lobby with its fee, the wins ranking, the waiting screen, a race against a second copy of the
// game with its mower and name plate beside ours, and the win and lose banners.
TEST_P(VsScreenshots, LobbyRankingWaitingRaceAndBanners) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const Shots s = GetParam();
  const std::string tag = s.tag;
  VsWorld world(true, s.width, s.height);
  std::vector<std::int64_t> ids;
  for (const auto& [name, wins] : std::vector<std::pair<std::string, int>>{
           {"MowKing", 3}, {"GrassHopper", 9}, {"Sunny", 5}, {"Clover", 1}}) {
    ids.push_back(world.storage().CreateUser(name));
    for (int i = 0; i < wins; ++i) world.storage().AddVsResult(ids.back(), true, name, "{}");
  }
  world.Boot([&] {
    game::GamePlayerPrefs::SetUserId(static_cast<int>(ids.front()));
    game::GamePlayerPrefs::SetUserName("MowKing");
    game::GamePlayerPrefs::SetCoin(480);
    game::GamePlayerPrefs::SetLanauge(s.language);
    for (int i = 0; i < 3; ++i) game::GamePlayerPrefs::AddVSWin();
  });
  if (game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView()) {
    menu->UpdateText();
    menu->UpdateName();
    menu->UpdateCoin();
  }
  auto scene = world.scene();
  ASSERT_NE(scene, nullptr);
  const Pixels lobby = Shot(world, "vs_lobby_" + tag + ".png");
  ASSERT_GT(lobby.width, 0);
  EXPECT_GT(lobby.Count(0.3f, 0.3f, 0.7f, 0.7f, Cream), lobby.width * lobby.height / 40);

  UiDriver ui(world.runtime());
  ASSERT_TRUE(ui.ClickWhenReady("vsLobbyView", "Panel/VsRankingButton"));
  game::VsRankingView* ranking = scene->vsLobbyView->vsRankingView.get();
  ASSERT_NE(ranking, nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return ranking->answered(); }));
  EXPECT_EQ(ranking->rankingDataList.size(), 4u);
  Shot(world, "vs_ranking_" + tag + ".png");
  ASSERT_TRUE(ui.ClickWhenReady("vsRankingView", "Panel/CloseButton"));

  ASSERT_TRUE(ui.ClickWhenReady("vsLobbyView", "Panel/RandomMatchButton"));
  ASSERT_EQ(scene->state, game::VSRoomScene::State::Room);
  Shot(world, "vs_waiting_" + tag + ".png");

  // The opponent: another copy of the game, searching from its own lobby.
  const auto peerProfiles = MakeTempDir("vs-shot-peer");
  setenv("MOWRACE_PROFILE_DIR", peerProfiles.c_str(), 1);
  room::test::ChildProcess peer({BuiltBinary("tests/integration/screens/vs/vs_test_peer").string(),
                                 "--profile", "b", "--user-id", std::to_string(ids[1]), "--coins", "100"});
  std::shared_ptr<game::RaceScene> race;
  ASSERT_TRUE(world.RunUntil(
      [&] {
        race = std::dynamic_pointer_cast<game::RaceScene>(game::GameSceneManager::Instance()->currentScene);
        return race && race->main && race->main->vsStartKnown();
      },
      40.0));
  ASSERT_TRUE(world.RunUntil([&] { return !game::VSRaceManager::Instance()->otherMowerList.empty(); }, 10.0));
  // Counting down on the shared clock, "Ready?" or the seconds, shown at full size between pops.
  game::RaceView* raceView = race->raceView.get();
  ASSERT_NE(raceView, nullptr);
  ASSERT_NE(raceView->startText, nullptr);
  auto counting = [&] {
    const std::string counted = raceView->startText->text();
    auto* rt = raceView->startText->gameObject()->GetComponent<engine::RectTransform>();
    return raceView->startText->gameObject()->activeInHierarchy() && rt != nullptr && rt->scale().x > 0.95f &&
           (counted == "Ready?" || counted == "3" || counted == "2" || counted == "1");
  };
  world.RunUntil([] { return false; }, 1.0);
  ASSERT_TRUE(world.RunUntil(counting, 5.0)) << raceView->startText->text();
  Shot(world, "vs_race_opponent_" + tag + ".png", 1);

  // The opponent is gone mid-race: this side wins.
  ASSERT_TRUE(world.RunUntil([&] { return race->main->raceState == game::Main::RaceState::Driving; }, 20.0));
  peer.Signal(SIGKILL);
  peer.Wait();
  ASSERT_TRUE(world.RunUntil([&] { return race->main->vsResult() >= 0; }, 20.0));
  EXPECT_EQ(race->main->vsResult(), 0);
  for (const auto& other : game::VSRaceManager::Instance()->otherMowerList)
    if (other.get() != nullptr)
      EXPECT_FALSE(other->gameObject()->activeSelf()) << "the leaver's mower goes with them";
  const Pixels win = Shot(world, "vs_banner_win_" + tag + ".png", 100);
  auto yellow = [](const unsigned char* px) { return px[0] > 220 && px[1] > 200 && px[2] < 60; };
  EXPECT_GT(win.Count(0.2f, 0.25f, 0.8f, 0.75f, yellow), 500);
  race->main->raceResultPerformanceView->ShowWinLose(false);
  const Pixels lose = Shot(world, "vs_banner_lose_" + tag + ".png", 100);
  auto cyan = [](const unsigned char* px) { return px[0] < 60 && px[1] > 200 && px[2] > 200; };
  EXPECT_GT(lose.Count(0.2f, 0.25f, 0.8f, 0.75f, cyan), 500);
  ASSERT_TRUE(world.RunUntil([&] { return world.scene() != nullptr; }, 30.0));
  unsetenv("MOWRACE_PROFILE_DIR");
  std::error_code ec;
  std::filesystem::remove_all(peerProfiles, ec);
}

INSTANTIATE_TEST_SUITE_P(Languages, VsScreenshots,
                         ::testing::Values(Shots{platform::SystemLanguage::English, "en", 1280, 720},
                                           Shots{platform::SystemLanguage::Japanese, "ja", 1280, 720},
                                           Shots{platform::SystemLanguage::English, "en_4x3", 1024, 768}),
                         [](const auto& info) { return std::string(info.param.tag); });

}  // namespace
}  // namespace mowrace::test
