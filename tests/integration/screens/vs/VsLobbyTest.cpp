#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <map>
#include <string>

#include "backend/SqliteStorage.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/CustomButton.h"
#include "game/core/GameSceneManager.h"
#include "game/core/GameText.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/LoadingSpinner.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/online/RoomSessionManager.h"
#include "game/online/VSRaceManager.h"
#include "game/screens/vs/VSLobbyView.h"
#include "game/screens/vs/VSRoomScene.h"
#include "game/screens/vs/VSRoomView.h"
#include "game/screens/vs/VsRankingView.h"
#include "room/Handshake.h"
#include "room/RoomServer.h"
#include "tests/integration/room/RecordingClient.h"
#include "tests/integration/screens/vs/VsWorld.h"
#include "tests/support/UiDriver.h"

namespace mowrace::test {
namespace {

using game::RoomSessionManager;
using game::VSRoomScene;

// Pressing Random Match with a balance on either side of the 50-coin fee: short of it, the lobby says
// so and nothing connects; with it, the waiting screen spins while the game sits in a room of the
// loopback service, and no coin is taken for searching. Cancelling goes back and disconnects.
TEST(VsLobby, RandomMatchRefusesBelowTheFeeAndSearchesWithIt) {
  struct Case {
    int coins;
    bool searches;
  };
  for (const Case c : {Case{0, false}, Case{49, false}, Case{50, true}, Case{400, true}}) {
    SCOPED_TRACE("coins " + std::to_string(c.coins));
    VsWorld world;
    world.Boot([&] { game::GamePlayerPrefs::SetCoin(c.coins); });
    auto scene = world.scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->state, VSRoomScene::State::Lobby);
    game::VSLobbyView* lobby = scene->vsLobbyView.get();
    ASSERT_NE(lobby, nullptr);
    EXPECT_EQ(lobby->coinValue->text(), "50");

    UiDriver ui(world.runtime());
    ASSERT_TRUE(ui.ClickWhenReady("vsLobbyView", "Panel/RandomMatchButton"));
    ui.Frames(3);
    RoomSessionManager* session = RoomSessionManager::Instance();
    if (!c.searches) {
      game::PopupView* popup = lobby->lackOfCoinPopup();
      ASSERT_NE(popup, nullptr);
      EXPECT_NE(popup->text->text().find("50"), std::string::npos) << popup->text->text();
      EXPECT_EQ(scene->state, VSRoomScene::State::Lobby);
      EXPECT_FALSE(scene->vsRoomView->isShown());
      world.RunUntil([] { return false; }, 0.3);
      EXPECT_EQ(session->state, RoomSessionManager::State::NotConnect);
      EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), c.coins);
      continue;
    }
    EXPECT_EQ(lobby->lackOfCoinPopup(), nullptr);
    EXPECT_EQ(scene->state, VSRoomScene::State::Room);
    EXPECT_TRUE(scene->vsRoomView->isShown());
    EXPECT_FALSE(lobby->isShown());
    EXPECT_TRUE(scene->vsRoomView->loadingSpinner->isPlay);
    ASSERT_TRUE(world.RunUntil([&] { return session->InRoom(); }));
    EXPECT_EQ(session->Room()->maxPlayers, 2);
    EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), c.coins);

    ASSERT_TRUE(ui.ClickWhenReady("vsRoomView", "Panel/CancelButton"));
    EXPECT_EQ(scene->state, VSRoomScene::State::Lobby);
    EXPECT_TRUE(lobby->isShown());
    EXPECT_FALSE(scene->vsRoomView->isShown());
    EXPECT_FALSE(scene->vsRoomView->loadingSpinner->isPlay);
    ASSERT_TRUE(world.RunUntil([&] { return session->state == RoomSessionManager::State::NotConnect; }));
    EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), c.coins);
    // Cancelling is not a failure: no notice.
    EXPECT_EQ(scene->noticePopup(), nullptr);
  }
}

// Searching again at once after a cancel, while the last room is still being left, waits for that and
// then searches: it neither hangs nor reports a failure.
TEST(VsLobby, SearchingAgainRightAfterACancelSearchesOnceTheLastRoomIsLeft) {
  VsWorld world;
  world.Boot([] { game::GamePlayerPrefs::SetCoin(100); });
  auto scene = world.scene();
  ASSERT_NE(scene, nullptr);
  RoomSessionManager* session = RoomSessionManager::Instance();
  scene->SetRoomMode();
  ASSERT_TRUE(world.RunUntil([&] { return session->InRoom(); }));
  scene->SetLobbyMode();
  scene->SetRoomMode();
  EXPECT_NE(session->state, RoomSessionManager::State::NotConnect);
  ASSERT_TRUE(world.RunUntil([&] { return session->state == RoomSessionManager::State::NotConnect; }));
  ASSERT_TRUE(world.RunUntil([&] { return session->InRoom(); }));
  EXPECT_EQ(scene->state, VSRoomScene::State::Room);
  EXPECT_EQ(scene->noticePopup(), nullptr);
}

// An opponent who leaves after the room filled but before the course came leaves the searcher in a
// room closed to everyone else (once for good): the game leaves it and searches again, and the next
// opponent meets it.
TEST(VsLobby, AnOpponentLeavingBeforeTheCourseCameSendsTheSearchOn) {
  VsWorld world;
  world.Boot([] { game::GamePlayerPrefs::SetCoin(100); });
  auto scene = world.scene();
  ASSERT_NE(scene, nullptr);
  RoomSessionManager* session = RoomSessionManager::Instance();
  // The opponent's room is there first, so the game joins it and waits for the host's course.
  room::test::RecordingClient host("host");
  host.Matchmake(world.roomPort());
  ASSERT_TRUE(room::test::PumpUntil({&host}, [&] { return host.Count("createdRoom") == 1; }));
  scene->SetRoomMode();
  ASSERT_TRUE(world.RunUntil([&] {
    host.client.Service();
    return session->InRoom() && host.Count("playerEntered") == 1;
  }));
  const std::string hostsRoom = session->Room()->name;
  host.client.Disconnect();
  // Within seconds the game is searching again in an open room of its own (the opponent's client goes on
  // running, so its goodbye reaches the service rather than its silence running out)...
  ASSERT_TRUE(world.RunUntil(
      [&] {
        host.client.Service();
        return session->InRoom() && session->Room()->name != hostsRoom;
      },
      8.0));
  EXPECT_EQ(scene->state, VSRoomScene::State::Room);
  EXPECT_FALSE(scene->transited());
  EXPECT_EQ(scene->noticePopup(), nullptr);
  // ...where the next opponent finds it and the course comes.
  room::test::RecordingClient next("next");
  next.Matchmake(world.roomPort());
  ASSERT_TRUE(world.RunUntil([&] {
    next.client.Service();
    return next.Count("joinedRoom") == 1 && !next.rpcs.empty();
  }));
  EXPECT_EQ(next.memberCounts.front(), 2);
  EXPECT_EQ(next.rpcs.front().name, "RPCEnterStage");
}

// A service that cannot be reached ends the search with a notice instead of a spinner turning forever.
TEST(VsLobby, AnUnreachableServiceEndsTheSearchWithANotice) {
  VsWorld world;
  world.Boot([] { game::GamePlayerPrefs::SetCoin(100); });
  world.room().Stop();
  auto scene = world.scene();
  ASSERT_NE(scene, nullptr);
  scene->SetRoomMode();
  ASSERT_TRUE(world.RunUntil([&] { return scene->noticePopup() != nullptr; }, 15.0));
  EXPECT_EQ(scene->noticePopup()->text->text(), game::Localize("vs_connect_fail"));
  EXPECT_EQ(scene->state, VSRoomScene::State::Lobby);
  EXPECT_TRUE(scene->vsLobbyView->isShown());
  EXPECT_FALSE(scene->vsRoomView->isShown());
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 100);
}

// A service of a newer protocol refuses the handshake: the search ends with a notice that says to update
// the game, not to try again. The stand-in answers on the service's own port exactly as a refusing
// service does.
TEST(VsLobby, AServiceOfAnotherVersionAsksForAnUpdate) {
  VsWorld world;
  world.Boot([] { game::GamePlayerPrefs::SetCoin(100); });
  world.room().Stop();
  const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(fd, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  at.sin_port = htons(world.roomPort());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&at), sizeof at), 0);
  int refused = 0;
  auto answerRequests = [&] {
    std::array<std::uint8_t, 256> in{};
    sockaddr_in from{};
    socklen_t fromLength = sizeof from;
    for (ssize_t n;
         (n = recvfrom(fd, in.data(), in.size(), 0, reinterpret_cast<sockaddr*>(&from), &fromLength)) > 0;
         fromLength = sizeof from) {
      const auto request = room::DecodeCookieRequest(std::span(in.data(), static_cast<std::size_t>(n)));
      if (!request) continue;
      const auto answer = room::EncodeCookieAnswer(
          room::CookieRefusal{request->nonce, room::DisconnectReason::ProtocolMismatch});
      sendto(fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from), fromLength);
      ++refused;
    }
  };
  auto scene = world.scene();
  ASSERT_NE(scene, nullptr);
  scene->SetRoomMode();
  const bool told = world.RunUntil(
      [&] {
        answerRequests();
        return scene->noticePopup() != nullptr;
      },
      15.0);
  close(fd);
  ASSERT_TRUE(told);
  EXPECT_GE(refused, 1);
  EXPECT_EQ(scene->noticePopup()->text->text(), game::Localize("vs_version_mismatch"));
  EXPECT_EQ(scene->state, VSRoomScene::State::Lobby);
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 100);
}

// The wins ranking as the HTTP server answers it: one row per player in the server's order, the own
// row yellow and every other white, the own win count and rank in the header; with no wins anywhere,
// the no-record line and still the own count.
TEST(VsLobby, TheWinsRankingShowsTheServersRowsWithTheOwnRowYellow) {
  struct Case {
    std::vector<int> wins;  // per seeded player, the first one is this player
    std::size_t rows;
  };
  for (const Case& c : {Case{{2, 5, 1}, 3}, Case{{}, 0}}) {
    SCOPED_TRACE(std::to_string(c.rows) + " rows");
    VsWorld world;
    std::vector<std::int64_t> ids;
    for (std::size_t i = 0; i < c.wins.size(); ++i) {
      const std::string name = "Racer" + std::to_string(i);
      ids.push_back(world.storage().CreateUser(name));
      for (int w = 0; w < c.wins[i]; ++w) world.storage().AddVsResult(ids.back(), true, name, "{}");
    }
    world.Boot([&] {
      if (!ids.empty()) game::GamePlayerPrefs::SetUserId(static_cast<int>(ids.front()));
      for (int w = 0; w < (c.wins.empty() ? 0 : c.wins.front()); ++w) game::GamePlayerPrefs::AddVSWin();
    });
    UiDriver ui(world.runtime());
    ASSERT_TRUE(ui.ClickWhenReady("vsLobbyView", "Panel/VsRankingButton"));
    auto scene = world.scene();
    game::VsRankingView* view = scene->vsLobbyView->vsRankingView.get();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(world.RunUntil([&] { return view->answered(); }));
    ui.Frames(3);
    const int ownWins = c.wins.empty() ? 0 : c.wins.front();
    // In English one win is singular.
    const std::map<int, std::string> winsText{{0, "0 wins"}, {1, "1 win"}, {2, "2 wins"}, {5, "5 wins"}};
    EXPECT_EQ(view->currentRecord->text(), winsText.at(ownWins));
    ASSERT_EQ(view->rankingDataList.size(), c.rows);
    EXPECT_EQ(view->noRecord->gameObject()->activeSelf(), c.rows == 0);
    if (c.rows > 0) {
      // 5, 2, 1 wins: this player is second.
      EXPECT_EQ(view->rankingDataList[0].rankingData.winCount, 5);
      EXPECT_EQ(view->rankingDataList[1].rankingData.userId, ids.front());
      EXPECT_EQ(view->rankingText->text(), fmt::format(fmt::runtime(game::Localize("ranking_info_0005")), 2));
      int yellow = 0, white = 0;
      for (game::VsRankingItem* item : engine::FindObjectsOfType<game::VsRankingItem>()) {
        if (!item->IsActivated()) continue;
        const bool own = item->rankingData.isMyRecord;
        EXPECT_EQ(item->nameValue->color,
                  own ? game::VsRankingItem::OWN_COLOR : game::VsRankingItem::OTHER_COLOR);
        EXPECT_EQ(item->winCountValue->text(), winsText.at(item->rankingData.rankingData.winCount));
        (own ? yellow : white) += 1;
      }
      EXPECT_EQ(yellow, 1);
      EXPECT_EQ(white, 2);
    } else {
      EXPECT_EQ(view->rankingText->text(), game::Localize("ranking_info_0006"));
    }
    ASSERT_TRUE(ui.ClickWhenReady("vsRankingView", "Panel/CloseButton"));
    ui.Frames(2);
    EXPECT_EQ(scene->vsLobbyView->vsRankingView.get(), nullptr);
    EXPECT_EQ(ui.View("vsRankingView"), nullptr);
  }
}

// Without a mouse: Esc in the lobby is its back button, home to the garage.
TEST(VsLobby, EscapeGoesBackHomeAsTheBackButtonDoes) {
  VsWorld world;
  world.Boot();
  ASSERT_NE(world.scene(), nullptr);
  UiDriver ui(world.runtime());
  ASSERT_TRUE(ui.RunUntil(
      [] {
        game::GlobalMenuView* menu = game::GameSceneManager::Instance()->globalMenuView();
        return menu != nullptr && menu->backButton->gameObject()->activeInHierarchy();
      },
      600));
  ui.Frames(30);
  ui.Key(engine::KeyCode::Escape);
  ASSERT_TRUE(world.RunUntil([] {
    auto* manager = game::GameSceneManager::Instance();
    return manager->ready() && manager->currentScene->sceneType == game::SceneType::Home;
  }));
}

}  // namespace
}  // namespace mowrace::test
