#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "tests/integration/online/OnlineWorld.h"
#include "tests/integration/room/RecordingClient.h"

namespace mowrace::test {
namespace {

using room::RpcTarget;
using room::ValueList;
using room::test::RecordingClient;

const room::RpcCall* Find(const RecordingClient& raw, const std::string& name) {
  for (const auto& call : raw.rpcs)
    if (call.name == name) return &call;
  return nullptr;
}

// The game's player meets a bare room client that stands in for the other game, so every payload the
// game sends is seen as it travels, and every payload the other side could send can be made up.
class Procedures : public ::testing::Test {
 protected:
  void SetUp() override {
    game.vs->EnterRoom();
    ASSERT_TRUE(world.RunUntil([&] { return game.session->InRoom() && game.session->HasServerTime(); }));
    other.Matchmake(world.port());
    ASSERT_TRUE(world.RunUntil([&] { return other.client.InRoom() && game.vs->CheckPlayerMember(); }, 10.0,
                               {&other}));
    otherNumber = other.client.LocalPlayerNumber();
  }

  void Send(const std::string& name, ValueList args, RpcTarget target = RpcTarget::Others) {
    ASSERT_TRUE(other.client.Rpc(name, target, std::move(args)));
  }
  void Settle() { world.RunFor(0.25, {&other}); }

  OnlineWorld world;
  OnlinePlayer& game = world.AddPlayer("alice", 111, 7);
  RecordingClient other{"bob"};
  std::int32_t otherNumber = 0;
};

TEST_F(Procedures, TheGameSendsTheFourProceduresWithTheirArgumentsInOrder) {
  ASSERT_TRUE(game.session->IsMasterClient());
  bool entered = false;
  game.vs->EnterStage([&] { entered = true; });
  EXPECT_TRUE(entered);
  ASSERT_TRUE(world.RunUntil([&] { return Find(other, "RPCRegister") != nullptr; }, 10.0, {&other}));

  // The host's course, to everyone, the host included: one text, a course of the table.
  const room::RpcCall* stage = Find(other, "RPCEnterStage");
  ASSERT_NE(stage, nullptr);
  ASSERT_EQ(stage->args.size(), 1u);
  const std::string track = std::get<std::string>(stage->args[0]);
  const game::CourseData* course = game::DataManager::Instance().courseDataTable.GetByTrackName(track);
  ASSERT_NE(course, nullptr);
  EXPECT_NE(course->raceType, game::CourseData::RACE_TYPE_ONE_WAY);
  EXPECT_EQ(game.stages, std::vector<std::string>{track});
  // The room closed behind the two.
  EXPECT_FALSE(other.client.Room()->open);
  EXPECT_FALSE(other.client.Room()->visible);

  // Who the game's player is, to the others only: user id, room number, attachment.
  const room::RpcCall* reg = Find(other, "RPCRegister");
  EXPECT_EQ(reg->sender, game.session->LocalPlayerNumber());
  EXPECT_EQ(reg->args, (ValueList{111, game.session->LocalPlayerNumber(), 7}));

  // The start: the shared clock five seconds ahead, one number.
  const double before = other.client.ServerTime();
  game.vs->SendStartTime();
  ASSERT_TRUE(world.RunUntil([&] { return Find(other, "RPCGetStartTime") != nullptr; }, 10.0, {&other}));
  const room::RpcCall* start = Find(other, "RPCGetStartTime");
  ASSERT_EQ(start->args.size(), 1u);
  const double startTime = std::get<double>(start->args[0]);
  EXPECT_NEAR(startTime - before, 5.0, 0.1);
  ASSERT_EQ(game.startTimes.size(), 1u);
  EXPECT_EQ(game.startTimes[0], startTime);
  EXPECT_EQ(game.session->state, game::RoomSessionManager::State::EnterCourse);

  // The finish: user id and whole milliseconds; the sender's own copy ranks it at once.
  game.vs->SendRecord(61234);
  ASSERT_TRUE(world.RunUntil([&] { return Find(other, "RPCSendRecord") != nullptr; }, 10.0, {&other}));
  EXPECT_EQ(Find(other, "RPCSendRecord")->args, (ValueList{111, 61234}));
  EXPECT_EQ(game.results, std::vector<int>{0});
  // The receiver writes the time into the sender's "score".
  ASSERT_TRUE(world.RunUntil(
      [&] {
        const auto& players = other.client.Room()->players;
        const auto it = players.find(game.session->LocalPlayerNumber());
        return it != players.end() && it->second.properties.contains("score") &&
               it->second.properties.at("score") == room::Value{61234};
      },
      10.0, {&other}));
}

TEST_F(Procedures, ARegisteredOpponentIsKnownByUserIdNumberAndAttachment) {
  Send("RPCRegister", {222, otherNumber, 9});
  Settle();
  EXPECT_EQ(game.vs->otherUserIdPlayerIdDictionary, (std::map<int, int>{{222, otherNumber}}));
  EXPECT_EQ(game.vs->otherPlayerIdAttachmentIdDictionary, (std::map<int, int>{{otherNumber, 9}}));
  EXPECT_EQ(game.vs->GetPlayerName(otherNumber), "bob");
  EXPECT_EQ(game.vs->GetPlayerName(game.session->LocalPlayerNumber()), "");
  // Once per room: a second claim keeps the first.
  Send("RPCRegister", {223, otherNumber, 4});
  Settle();
  EXPECT_EQ(game.vs->otherPlayerIdAttachmentIdDictionary.at(otherNumber), 9);
  EXPECT_EQ(game.vs->rejectedMessages(), 0);
}

// What the other side may send that the game must not believe. Each is dropped, counted and changes
// nothing the race reads.
TEST_F(Procedures, MessagesThatAreNotWhatTheyClaimAreDropped) {
  Send("RPCRegister", {222, otherNumber, 9});
  Settle();
  const std::int32_t own = game.session->LocalPlayerNumber();
  struct Case {
    const char* what;
    std::string name;
    ValueList args;
  };
  const std::vector<Case> cases = {
      {"registering for another player", "RPCRegister", {333, own, 1}},
      {"a register with a text for the user", "RPCRegister", {std::string("222"), otherNumber, 1}},
      {"a course from a player who is not the host", "RPCEnterStage", {std::string("Track0001")}},
      {"a start from a player who is not the host", "RPCGetStartTime", {123.0}},
      {"a record for the game's own user", "RPCSendRecord", {111, 1}},
      {"a record for a user nobody registered", "RPCSendRecord", {999, 1}},
      {"a record with a negative time", "RPCSendRecord", {222, -5}},
      {"a record with the time as a fraction", "RPCSendRecord", {222, 60000.5}},
      {"a record with one argument too many", "RPCSendRecord", {222, 60000, 1}},
  };
  int rejected = game.vs->rejectedMessages();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Send(c.name, c.args);
    ASSERT_TRUE(world.RunUntil([&] { return game.vs->rejectedMessages() == rejected + 1; }, 5.0, {&other}));
    rejected = game.vs->rejectedMessages();
  }
  EXPECT_TRUE(game.vs->recordDictionary.empty());
  EXPECT_TRUE(game.stages.empty());
  EXPECT_TRUE(game.startTimes.empty());
  EXPECT_EQ(game.vs->otherPlayerIdAttachmentIdDictionary.size(), 1u);
  EXPECT_EQ(game.session->state, game::RoomSessionManager::State::JoinedRoom);
}

// How the finishing times rank: each row is the order in which records reach the game's player (own
// record "me", the opponent's "them"), and the ranks raised after each.
TEST_F(Procedures, FinishingTimesRankAsATable) {
  Send("RPCRegister", {222, otherNumber, 9});
  Settle();
  struct Arrival {
    bool mine;
    int time;
  };
  struct Case {
    const char* what;
    std::vector<Arrival> arrivals;
    std::vector<int> ranks;
    std::vector<std::pair<int, int>> records;
  };
  const std::vector<Case> cases = {
      {"first home wins at once and stays first",
       {{true, 60000}, {false, 65000}},
       {0, 0},
       {{111, 60000}, {222, 65000}}},
      {"a faster opponent's later record turns the win into a loss",
       {{true, 60000}, {false, 59000}},
       {0, 1},
       {{111, 60000}, {222, 59000}}},
      {"finishing after the opponent ranks from the own record",
       {{false, 59000}, {true, 60000}},
       {1},
       {{222, 59000}, {111, 60000}}},
      // Both sides must name the same winner of a tie, whichever record each heard first: the lower
      // user id (ours, 111) takes it.
      {"a tie goes to the lower user id when the opponent's record came first",
       {{false, 60000}, {true, 60000}},
       {0},
       {{222, 60000}, {111, 60000}}},
      {"a tie goes to the lower user id when the own record came first",
       {{true, 60000}, {false, 60000}},
       {0, 0},
       {{111, 60000}, {222, 60000}}},
      {"an opponent who never finishes leaves the win", {{true, 70000}}, {0}, {{111, 70000}}},
      {"a repeated record keeps the first time",
       {{true, 60000}, {false, 65000}, {false, 1000}},
       {0, 0, 0},
       {{111, 60000}, {222, 65000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    game.vs->isGoal = false;
    game.vs->recordDictionary.clear();
    game.results.clear();
    for (const Arrival& arrival : c.arrivals) {
      const std::size_t before = game.results.size();
      if (arrival.mine) {
        game.vs->SendRecord(arrival.time);
      } else {
        Send("RPCSendRecord", {222, arrival.time});
      }
      // A record that arrives before the own finish ranks nothing yet.
      if (game.vs->isGoal)
        ASSERT_TRUE(world.RunUntil([&] { return game.results.size() == before + 1; }, 5.0, {&other}));
      else
        ASSERT_TRUE(world.RunUntil([&] { return game.vs->recordDictionary.size() == 1; }, 5.0, {&other}));
    }
    EXPECT_EQ(game.results, c.ranks);
    EXPECT_EQ(game.vs->recordDictionary, c.records);
  }
}

TEST_F(Procedures, TheEntryFeeIsTakenOnceWhenTheStartArrivesAndNeverWithoutOne) {
  game::GamePlayerPrefs::SetCoin(120);
  EXPECT_TRUE(game::VSRaceManager::CanPayEntryFee());
  game.vs->ChargeEntryFeeOnStart();
  game.vs->EnterStage(nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return game.stages.size() == 1; }, 10.0, {&other}));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 120);  // the course alone is no race yet
  game.vs->SendStartTime();
  ASSERT_TRUE(world.RunUntil([&] { return game.startTimes.size() == 1; }, 10.0, {&other}));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 70);
  EXPECT_TRUE(game.vs->entryFeeCharged());
  // The start sent again (a host that set up twice) charges nothing more.
  game.vs->SendStartTime();
  ASSERT_TRUE(world.RunUntil([&] { return game.startTimes.size() == 2; }, 10.0, {&other}));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 70);

  // Below the fee the lobby refuses.
  game::GamePlayerPrefs::SetCoin(49);
  EXPECT_FALSE(game::VSRaceManager::CanPayEntryFee());
  game::GamePlayerPrefs::SetCoin(50);
  EXPECT_TRUE(game::VSRaceManager::CanPayEntryFee());
}

TEST_F(Procedures, AConnectionLostBeforeTheStartCostsNothing) {
  game::GamePlayerPrefs::SetCoin(120);
  game.vs->ChargeEntryFeeOnStart();
  game.vs->EnterStage(nullptr);
  ASSERT_TRUE(world.RunUntil([&] { return game.stages.size() == 1; }, 10.0, {&other}));
  world.server().Stop();
  ASSERT_TRUE(world.RunUntil([&] { return game.Count("fail") == 1; }, 10.0, {&other}));
  EXPECT_EQ(game::GamePlayerPrefs::GetCoin(), 120);
  EXPECT_FALSE(game.vs->entryFeeCharged());
  // The race can still be finished here; alone it is a win, with nothing left to send to.
  game.vs->SendRecord(60000);
  EXPECT_EQ(game.results, std::vector<int>{0});
}

}  // namespace
}  // namespace mowrace::test
