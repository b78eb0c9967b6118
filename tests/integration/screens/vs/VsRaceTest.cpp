#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "backend/EmbeddedServer.h"
#include "backend/SqliteStorage.h"
#include "room/RoomServer.h"
#include "tests/integration/room/ChildProcess.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

using room::test::ChildProcess;

std::string Field(const std::optional<std::string>& line, int index) {
  if (!line) return {};
  std::size_t from = 0;
  for (int i = 0; i < index; ++i) from = line->find(' ', from) + 1;
  return line->substr(from, line->find(' ', from) - from);
}

// Our room service and our HTTP server on loopback, two registered players, and the environment that
// points copies of the game started from here at both.
class TwoPlayers {
 public:
  TwoPlayers() {
    base_ = MakeTempDir("vs-race");
    backend::ServerConfig config;
    config.database = (base_ / "server.sqlite").string();
    storage_ = std::make_shared<backend::SqliteStorage>(config.database);
    http_ = std::make_unique<backend::EmbeddedServer>(config, storage_);
    http_->Start();
    port_ = room_.Start();
    alice = storage_->CreateUser("alice");
    bob = storage_->CreateUser("bob");
    setenv("MOWRACE_PROFILE_DIR", base_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", base_.c_str(), 1);
    unsetenv("MOWRACE_CONFIG");
    setenv("MOWRACE_ROOM_ADDRESS", ("127.0.0.1:" + std::to_string(port_)).c_str(), 1);
    setenv("MOWRACE_SERVER_URL", http_->BaseUrl().c_str(), 1);
    setenv("MOWRACE_API_KEY", config.apiKey.c_str(), 1);
  }
  ~TwoPlayers() {
    for (const char* name : {"MOWRACE_PROFILE_DIR", "XDG_CONFIG_HOME", "MOWRACE_ROOM_ADDRESS",
                             "MOWRACE_SERVER_URL", "MOWRACE_API_KEY"})
      unsetenv(name);
    room_.Stop();
    http_->Stop();
    std::error_code ec;
    std::filesystem::remove_all(base_, ec);
  }
  std::vector<std::string> Peer(const std::string& profile, std::int64_t userId, int coins) const {
    return {BuiltBinary("tests/integration/screens/vs/vs_test_peer").string(),
            "--profile",
            profile,
            "--user-id",
            std::to_string(userId),
            "--coins",
            std::to_string(coins)};
  }
  // Wins on the server by user id.
  std::map<std::int64_t, std::int64_t> Wins() const {
    std::map<std::int64_t, std::int64_t> wins;
    for (const backend::VsEntry& e : storage_->VsRanking(0).entries) wins[e.userId] = e.winCount;
    return wins;
  }

  // The parameters of each `event` in the analytics log of profile `profile`, in order.
  std::vector<nlohmann::json> Reported(const std::string& profile, const std::string& event) const {
    std::vector<nlohmann::json> out;
    std::ifstream log(base_ / "profiles" / profile / "analytics.jsonl");
    for (std::string line; std::getline(log, line);) {
      const nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
      if (entry.is_object() && entry.value("event", "") == event) out.push_back(entry["parameters"]);
    }
    return out;
  }

  std::int64_t alice = 0, bob = 0;

 private:
  std::filesystem::path base_;
  std::shared_ptr<backend::SqliteStorage> storage_;
  std::unique_ptr<backend::EmbeddedServer> http_;
  room::RoomServer room_;
  std::uint16_t port_ = 0;
};

// Two copies of the game, each from the VS button through the lobby: they meet, race the host's
// course, start in the same frame of the shared clock, agree on the winner, pay the fee once each and
// keep no time-attack record; the winner's win is on the server.
TEST(VsRace, TwoGamesMeetRaceTheHostsCourseAndAgreeOnTheWinner) {
  TwoPlayers world;
  ChildProcess a(world.Peer("a", world.alice, 120));
  ASSERT_TRUE(a.WaitForLine("lobby", 30.0));
  ChildProcess b(world.Peer("b", world.bob, 50));
  const auto stageA = a.WaitForLine("stage", 30.0);
  const auto stageB = b.WaitForLine("stage", 30.0);
  ASSERT_TRUE(stageA && stageB);
  EXPECT_EQ(*stageA, *stageB);
  const auto startA = a.WaitForLine("start", 30.0);
  const auto startB = b.WaitForLine("start", 30.0);
  ASSERT_TRUE(startA && startB);
  EXPECT_EQ(*startA, *startB);
  const auto goA = a.WaitForLine("go", 30.0);
  const auto goB = b.WaitForLine("go", 30.0);
  ASSERT_TRUE(goA && goB);
  const double apart = std::abs(std::stod(Field(goA, 1)) - std::stod(Field(goB, 1))) / 1e9;
  EXPECT_LE(apart, 1.0 / 60.0 + 0.005) << "started " << apart * 1000.0 << " ms apart";

  const auto resultA = a.WaitForLine("result", 200.0);
  const auto resultB = b.WaitForLine("result", 200.0);
  ASSERT_TRUE(resultA && resultB);
  // One winner, seen the same way on both sides.
  const int rankA = std::stoi(Field(resultA, 1));
  const int rankB = std::stoi(Field(resultB, 1));
  EXPECT_EQ(rankA + rankB, 1) << *resultA << " / " << *resultB;
  const auto backA = a.WaitForLine("back", 30.0);
  const auto backB = b.WaitForLine("back", 30.0);
  ASSERT_TRUE(backA && backB);
  // back <coins> <wins> <notice>: the fee once, no race reward online, a win for the winner only.
  EXPECT_EQ(Field(backA, 1), "70");
  EXPECT_EQ(Field(backB, 1), "0");
  EXPECT_EQ(Field(backA, 2), rankA == 0 ? "1" : "0");
  EXPECT_EQ(Field(backB, 2), rankB == 0 ? "1" : "0");
  EXPECT_EQ(Field(backA, 3), "0");
  EXPECT_EQ(Field(backB, 3), "0");
  EXPECT_EQ(Field(backA, 4), "0");
  EXPECT_EQ(Field(backB, 4), "0");
  EXPECT_EQ(a.Wait(), 0);
  EXPECT_EQ(b.Wait(), 0);
  // Each copy reported its online race on the host's course once, and no time attack.
  const int courseId = std::stoi(Field(stageA, 1).substr(std::string("Track").size()));
  for (const char* profile : {"a", "b"}) {
    SCOPED_TRACE(profile);
    EXPECT_EQ(world.Reported(profile, "runVS"),
              std::vector<nlohmann::json>{nlohmann::json({{"courseId", courseId}})});
    EXPECT_TRUE(world.Reported(profile, "runTimeAttack").empty());
  }
  const auto wins = world.Wins();
  const std::int64_t winner = rankA == 0 ? world.alice : world.bob;
  const std::int64_t loser = rankA == 0 ? world.bob : world.alice;
  ASSERT_TRUE(wins.contains(winner));
  EXPECT_EQ(wins.at(winner), 1);
  EXPECT_EQ(wins.contains(loser) ? wins.at(loser) : 0, 0);
}

// One racer is killed mid-race: the other is told it won, goes back to its lobby, and the win is on
// the server; it paid the fee once.
TEST(VsRace, ARacerKilledMidRaceLeavesTheOtherAWin) {
  TwoPlayers world;
  ChildProcess a(world.Peer("a", world.alice, 100));
  ASSERT_TRUE(a.WaitForLine("lobby", 30.0));
  ChildProcess b(world.Peer("b", world.bob, 100));
  ASSERT_TRUE(a.WaitForLine("go", 60.0));
  ASSERT_TRUE(b.WaitForLine("go", 60.0));
  b.Signal(SIGKILL);
  b.Wait();
  const auto result = a.WaitForLine("result", 60.0);
  ASSERT_TRUE(result);
  EXPECT_EQ(Field(result, 1), "0");
  const auto back = a.WaitForLine("back", 60.0);
  ASSERT_TRUE(back);
  EXPECT_EQ(Field(back, 1), "50");
  EXPECT_EQ(Field(back, 2), "1");
  EXPECT_EQ(Field(back, 4), "0");
  EXPECT_EQ(a.Wait(), 0);
  const auto wins = world.Wins();
  ASSERT_TRUE(wins.contains(world.alice));
  EXPECT_EQ(wins.at(world.alice), 1);
}

}  // namespace
}  // namespace mowrace::test
