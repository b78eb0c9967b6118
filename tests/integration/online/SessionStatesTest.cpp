#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/integration/online/OnlineWorld.h"

namespace mowrace::test {
namespace {

using Events = std::vector<std::string>;

// One step of a session's life: what is done, when it counts as over, and the events each player must
// have raised during it, in order (an empty list: none at all).
struct Step {
  const char* what;
  std::function<void(OnlinePlayer& a, OnlinePlayer& b, OnlineWorld& world)> act;
  std::function<bool(OnlinePlayer& a, OnlinePlayer& b)> done;
  Events a;
  Events b;
};

TEST(RoomSessionStates, TwoPlayersMeetLeaveAndLoseTheServiceAsATable) {
  OnlineWorld world;
  OnlinePlayer& a = world.AddPlayer("alice", 101, 0);
  OnlinePlayer& b = world.AddPlayer("bob", 202, 0);
  using S = game::RoomSessionManager::State;
  auto state = [](OnlinePlayer& p, S s) { return p.session->state == s; };

  const std::vector<Step> steps = {
      {"the first to search finds no room, creates one and waits alone",
       [](auto& a, auto&, auto&) { a.vs->EnterRoom(); },
       [&](auto& a, auto&) { return state(a, S::JoinedRoom); },
       {"state:ConnectedService", "state:ConnectedMasterServer", "state:JoinedRoom", "name:alice",
        "room:named", "members:1/2"},
       {}},
      {"the second joins it and sees two members at once; the first sees the second come in",
       [](auto&, auto& b, auto&) { b.vs->EnterRoom(); },
       [&](auto& a, auto& b) { return state(b, S::JoinedRoom) && a.Count("members:2/2") == 1; },
       {"members:2/2"},
       {"state:ConnectedService", "state:ConnectedMasterServer", "state:JoinedRoom", "name:bob", "room:named",
        "members:2/2"}},
      {"leaving the room reports 0 of 0 and keeps the matchmaking connection",
       [](auto&, auto& b, auto&) { b.session->LeaveRoom(); },
       [&](auto& a, auto& b) { return state(b, S::ConnectedMasterServer) && a.Count("members:1/2") == 2; },
       {"members:1/2"},
       {"state:ConnectedMasterServer", "name:", "room:", "members:0/0"}},
      {"a disconnect of one's own is no lost connection",
       [](auto&, auto& b, auto&) { b.vs->LeaveRoom(); },
       [&](auto&, auto& b) { return state(b, S::NotConnect); },
       {},
       {"state:NotConnect"}},
      {"the state event fires even when the state does not change",
       [](auto&, auto& b, auto&) { b.session->SetState(S::NotConnect); },
       [](auto&, auto&) { return true; },
       {},
       {"state:NotConnect"}},
      {"the service going away is a lost connection, reported before the state returns",
       [](auto&, auto&, auto& world) { world.server().Stop(); },
       [&](auto& a, auto&) { return state(a, S::NotConnect); },
       {"fail", "state:NotConnect"},
       {}},
  };

  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t fromA = a.events.size();
    const std::size_t fromB = b.events.size();
    step.act(a, b, world);
    ASSERT_TRUE(world.RunUntil([&] { return step.done(a, b); }, 10.0));
    // Anything still on its way for this step arrives within a few frames.
    world.RunFor(0.2);
    EXPECT_EQ(a.Since(fromA), step.a);
    EXPECT_EQ(b.Since(fromB), step.b);
  }
}

TEST(RoomSessionStates, ConnectIsRefusedOutsideNotConnectAndWithNoServiceToBeHad) {
  OnlineWorld world;
  OnlinePlayer& a = world.AddPlayer("alice", 101, 0);
  a.vs->EnterRoom();
  ASSERT_TRUE(world.RunUntil([&] { return a.session->InRoom(); }));
  // A second search while in a room changes nothing.
  EXPECT_FALSE(a.session->Connect());
  EXPECT_EQ(a.session->state, game::RoomSessionManager::State::JoinedRoom);

  OnlinePlayer& lonely = world.AddPlayer("carol", 303, 0);
  lonely.session->Configure(platform::MakeEnetRoomService(), []() -> platform::RoomSettings {
    throw std::runtime_error("no port can be bound");
  });
  lonely.events.clear();
  EXPECT_FALSE(lonely.session->Connect());
  EXPECT_EQ(lonely.events, Events{"state:NotConnect"});
  world.RunFor(0.2);
  EXPECT_EQ(lonely.events, Events{"state:NotConnect"});
}

TEST(RoomSessionStates, ALostConnectionReachesTheRaceThroughTheVsManager) {
  OnlineWorld world;
  OnlinePlayer& a = world.AddPlayer("alice", 101, 0);
  OnlinePlayer& b = world.AddPlayer("bob", 202, 0);
  ASSERT_TRUE(world.Meet(a, b));
  int lostA = 0;
  int lostB = 0;
  const auto tokenA = a.vs->RegisterEventOnConnectFail([&] { ++lostA; });
  b.vs->RegisterEventOnConnectFail([&] { ++lostB; });
  a.vs->UnregisterEventOnConnectFail(tokenA);
  world.server().Stop();
  ASSERT_TRUE(world.RunUntil([&] { return lostB == 1; }));
  world.RunFor(0.2);
  EXPECT_EQ(lostA, 0);  // unsubscribed
  EXPECT_EQ(lostB, 1);
  EXPECT_EQ(b.session->state, game::RoomSessionManager::State::NotConnect);
}

}  // namespace
}  // namespace mowrace::test
