#include <enet/enet.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "room/EnetRuntime.h"
#include "room/HandshakeGate.h"
#include "room/RoomServer.h"
#include "tests/integration/room/RecordingClient.h"

namespace room::test {
namespace {

using Strings = std::vector<std::string>;

class RoomServiceTest : public ::testing::Test {
 protected:
  // Start returns the port the clients need, so it has to run before the first Matchmake.
  void SetUp() override { port_ = server_.Start(); }

  // Two clients in one two-player room, the first one its host.
  void MeetInRoom(RecordingClient& a, RecordingClient& b, int capacity = 2) {
    // The first client must be inside before the second starts to look. Otherwise both could fail
    // the random join and each would create a room of its own.
    a.Matchmake(port_, capacity);
    ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
    b.Matchmake(port_, capacity);
    // Both views are awaited, because b can be in the room before a has heard of the newcomer.
    ASSERT_TRUE(
        PumpUntil({&a, &b}, [&] { return b.client.InRoom() && a.client.Room()->PlayerCount() == 2; }));
  }

  RoomServer server_;
  std::uint16_t port_ = 0;
};

TEST_F(RoomServiceTest, FirstClientCreatesSecondJoinsBothSeeTwoMembers) {
  RecordingClient a("Hanako"), b("Taro");
  MeetInRoom(a, b);
  // The whole lists are compared, so an extra or repeated event fails too. The failed random join
  // is what leads a to create the room; b finds that room and has neither step in its list.
  EXPECT_EQ(a.events, (Strings{"connectedService", "connectedMaster", "joinRandomFailed", "createdRoom",
                               "joinedRoom", "playerEntered"}));
  EXPECT_EQ(b.events, (Strings{"connectedService", "connectedMaster", "joinedRoom"}));
  // The creator first counts itself and then b, while b enters a room that already holds a, so its
  // first count is 2.
  EXPECT_EQ(a.memberCounts, (std::vector<int>{1, 2}));
  EXPECT_EQ(b.memberCounts, (std::vector<int>{2}));
  EXPECT_EQ(a.client.Room()->name, b.client.Room()->name);
  EXPECT_EQ(b.client.Room()->maxPlayers, 2);
  EXPECT_EQ(b.client.Room()->properties.at("isPlahGame"), Value{false});
  EXPECT_TRUE(a.client.IsMasterClient());
  EXPECT_FALSE(b.client.IsMasterClient());
  EXPECT_NE(a.client.LocalPlayerNumber(), b.client.LocalPlayerNumber());
  EXPECT_EQ(b.client.Room()->players.at(a.client.LocalPlayerNumber()).name, "Hanako");
}

TEST_F(RoomServiceTest, ProceduresReachAllOrOthersInOrder) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  constexpr int kCalls = 40;
  // Even calls go to All and odd ones to Others. Of the 40 calls b gets every one, and a gets only
  // its own 20 even ones.
  for (int i = 0; i < kCalls; ++i)
    ASSERT_TRUE(a.client.Rpc("RPCSendRecord", i % 2 ? RpcTarget::Others : RpcTarget::All,
                             {i, i * 0.5, "n" + std::to_string(i)}));
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rpcs.size() == kCalls && a.rpcs.size() == kCalls / 2; }));
  // This call comes from b and reaches both members, so each list grows by one: b's to 41 and a's
  // to 21.
  b.client.Rpc("RPCEnterStage", RpcTarget::AllViaServer, {std::string("Track0002")});
  ASSERT_TRUE(
      PumpUntil({&a, &b}, [&] { return b.rpcs.size() == kCalls + 1 && a.rpcs.size() == kCalls / 2 + 1; }));

  for (int i = 0; i < kCalls; ++i) {
    EXPECT_EQ(b.rpcs[i].sender, a.client.LocalPlayerNumber());
    EXPECT_EQ(b.rpcs[i].name, "RPCSendRecord");
    // Integer, double and string must each keep their type and value on the way: call 3 carries 3,
    // 1.5 and "n3".
    EXPECT_EQ(b.rpcs[i].args, (ValueList{i, i * 0.5, "n" + std::to_string(i)}));
  }
  for (int i = 0; i < kCalls / 2; ++i) {
    EXPECT_EQ(a.rpcs[i].sender, a.client.LocalPlayerNumber());
    // Only even calls came back to a, so entry 3 of its list is call 6.
    EXPECT_EQ(a.rpcs[i].args.front(), Value{2 * i}) << "the sender's own copies, in order";
  }
  EXPECT_EQ(a.rpcs.back().name, "RPCEnterStage");
  EXPECT_EQ(b.rpcs.back().sender, b.client.LocalPlayerNumber()) << "via the server comes back to the sender";
}

TEST_F(RoomServiceTest, OwnersObjectsAndTheirStreamsReachTheOther) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  const auto mower = a.client.Instantiate("Machines/LawnMower");
  ASSERT_NE(mower, 0u);
  float x = 0;
  // Each call of the writer raises x, so the samples run {1, 0.5, -1}, {2, 0.5, -2} and so on,
  // which lets the receiver's order be checked from the values alone. The writer holds x by
  // reference, so x has to live as long as the clients are pumped.
  a.client.SetStreamWriter(mower, [&x] {
    x += 1;
    return std::vector<float>{x, 0.5f, -x};
  });
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.streams.size() >= 10; }));

  ASSERT_EQ(b.objects.size(), 1u);
  EXPECT_EQ(b.objects[0].id, mower);
  EXPECT_EQ(b.objects[0].owner, a.client.LocalPlayerNumber());
  EXPECT_EQ(b.objects[0].prefab, "Machines/LawnMower");
  EXPECT_FALSE(b.objects[0].isMine);
  ASSERT_EQ(a.objects.size(), 1u);
  EXPECT_TRUE(a.objects[0].isMine);
  // The owner never hears its own stream back.
  EXPECT_TRUE(a.streams.empty());
  // Both time stamp and value must rise strictly, which rules out repeated and swapped updates. A
  // gap would still pass, as the steps need not be 1.
  for (std::size_t i = 1; i < b.streams.size(); ++i) {
    EXPECT_GT(b.streams[i].serverTime, b.streams[i - 1].serverTime);
    EXPECT_GT(b.streams[i].values[0], b.streams[i - 1].values[0]);
  }
  EXPECT_EQ(b.streams[0].owner, a.client.LocalPlayerNumber());
  EXPECT_EQ(b.streams[0].values[1], 0.5f);
  EXPECT_FALSE(b.client.SendStream(mower, {1, 2, 3})) << "nobody streams for someone else's object";
}

TEST_F(RoomServiceTest, PlayerPropertiesReachEveryMember) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  // The score is already 0 on joining, so the value checked at the end can only come from the
  // change made below.
  EXPECT_EQ(b.client.Room()->players.at(a.client.LocalPlayerNumber()).properties.at("score"), Value{0});
  int changes = 0;
  // The callbacks are replaced only after the meeting, so nothing from the joining phase is
  // counted. Other keys add 0, and the expected total of 2 is one change per client, the one who
  // set it included.
  for (auto* c : {&a, &b})
    c->client.Callbacks().onPlayerPropertyChanged = [&changes](const Player&, const std::string& key,
                                                               const Value&) { changes += key == "score"; };
  // The property belongs to a but is set by b: a member may write another member's properties.
  b.client.SetPlayerProperty(a.client.LocalPlayerNumber(), "score", 61234);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return changes == 2; }));
  for (auto* c : {&a, &b})
    EXPECT_EQ(c->client.Room()->players.at(a.client.LocalPlayerNumber()).properties.at("score"),
              Value{61234});
}

TEST_F(RoomServiceTest, WhenTheHostLeavesTheRemainingPlayerHosts) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  a.client.LeaveRoom();
  ASSERT_TRUE(
      PumpUntil({&a, &b}, [&] { return a.Count("leftRoom") == 1 && b.Count("masterClientSwitched") == 1; }));
  // One entry means one switch, and it names b itself.
  EXPECT_EQ(b.hostSwitches, (std::vector<std::int32_t>{b.client.LocalPlayerNumber()}));
  EXPECT_TRUE(b.client.IsMasterClient());
  EXPECT_EQ(b.memberCounts.back(), 1);
  // Leaving a room keeps the connection: a is back where it can matchmake again, and Room() is
  // null from here on.
  EXPECT_EQ(a.client.GetState(), RoomClient::State::ConnectedMaster);
  EXPECT_EQ(a.client.Room(), nullptr);

  // The room lives on for the one who stayed: a newcomer joins it and finds b hosting.
  RecordingClient c("c");
  c.Matchmake(port_);
  ASSERT_TRUE(PumpUntil({&b, &c}, [&] { return c.client.InRoom(); }));
  EXPECT_EQ(c.client.Room()->name, b.client.Room()->name);
  EXPECT_EQ(c.client.Room()->host, b.client.LocalPlayerNumber());
}

TEST_F(RoomServiceTest, AClosedRoomTakesNobodyNewButStaysPlayable) {
  RecordingClient a("a"), b("b"), c("c");
  // Three places leave one free, so only the closed flag can keep c out.
  MeetInRoom(a, b, 3);
  a.client.SetRoomFlags(false, false);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.Room() && !b.client.Room()->open; }));
  c.Matchmake(port_, 3);
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return c.client.InRoom(); }));
  EXPECT_EQ(c.Count("createdRoom"), 1);
  EXPECT_NE(c.client.Room()->name, a.client.Room()->name);
  // Closing affects newcomers only: calls between the two members still arrive, and c, in a room
  // of its own, hears none of them.
  a.client.Rpc("RPCGetStartTime", RpcTarget::Others, {a.client.ServerTime() + 5.0});
  ASSERT_TRUE(PumpUntil({&a, &b, &c}, [&] { return b.rpcs.size() == 1; }));
  EXPECT_TRUE(c.rpcs.empty());
}

TEST_F(RoomServiceTest, DifferentApplicationVersionsNeverMeet) {
  RecordingClient a("a"), b("b");
  a.Matchmake(port_, 2, "0.1");
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  // The room of a still has a free place and the capacity matches, so the version is the only
  // thing that separates the two.
  b.Matchmake(port_, 2, "0.2");
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom(); }));
  EXPECT_EQ(b.Count("createdRoom"), 1);
  EXPECT_NE(a.client.Room()->name, b.client.Room()->name);
  EXPECT_EQ(a.client.Room()->PlayerCount(), 1);
}

TEST_F(RoomServiceTest, LeavingByDisconnectOnlyChangesTheCountForTheOther) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  b.client.Disconnect();
  ASSERT_TRUE(
      PumpUntil({&a, &b}, [&] { return b.Count("disconnected") == 1 && a.Count("playerLeft") == 1; }));
  // The condition never holds, so this simply keeps both clients running for 0.2 seconds. A second
  // ending that came late would be caught by the checks below.
  PumpUntil(
      {&a, &b}, [] { return false; }, 0.2);
  EXPECT_EQ(b.endings.size(), 1u) << "one ending per connection";
  EXPECT_EQ(b.client.GetState(), RoomClient::State::Disconnected);
  EXPECT_EQ(a.memberCounts, (std::vector<int>{1, 2, 1}));
  // The one who left was not the host, so a keeps that role and no switch is reported.
  EXPECT_EQ(a.Count("masterClientSwitched"), 0);
  EXPECT_TRUE(a.client.InRoom());
}

// The last word before leaving still arrives: a record sent and the connection closed in the same breath.
TEST_F(RoomServiceTest, ACallSentJustBeforeLeavingStillReachesTheOthers) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  b.client.Rpc("RPCSendRecord", RpcTarget::Others, {202, 2020});
  b.client.Disconnect();
  ASSERT_TRUE(
      PumpUntil({&a, &b}, [&] { return b.Count("disconnected") == 1 && a.Count("playerLeft") == 1; }));
  ASSERT_EQ(a.rpcs.size(), 1u);
  EXPECT_EQ(a.rpcs[0].name, "RPCSendRecord");
}

TEST_F(RoomServiceTest, StoppingTheServiceIsOneLostConnectionPerClient) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  server_.Stop();
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.endings.size() == 1 && b.endings.size() == 1; }));
  // Time for a late second report to show up before the endings are counted.
  PumpUntil(
      {&a, &b}, [] { return false; }, 0.2);
  for (auto* c : {&a, &b}) {
    EXPECT_EQ(c->Count("connectionLost"), 1);
    // The clients must learn of the shutdown as such, not run into a timeout.
    EXPECT_EQ(c->endings, (std::vector<DisconnectCause>{DisconnectCause::ServerShutdown}));
    EXPECT_EQ(c->client.GetState(), RoomClient::State::Disconnected);
  }
}

TEST_F(RoomServiceTest, ServiceClockAgreesBetweenClients) {
  RecordingClient a("a"), b("b");
  MeetInRoom(a, b);
  // The round trip is an optional that is dereferenced below, so both clocks must have been synced
  // first.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return a.Count("clockSynced") && b.Count("clockSynced"); }));
  const double ta = a.client.ServerTime(), tb = b.client.ServerTime();
  // Each estimate is off by at most half its best round trip.
  const double bound = (*a.client.ClockRoundTrip() + *b.client.ClockRoundTrip()) / 2 + 0.001;
  // The extra 0.001 covers the moment between the two readings. With round trips of 0.4 and 0.6 ms
  // the clocks may differ by 1.5 ms.
  EXPECT_NEAR(ta, tb, bound);
}

// Starts a server of its own with room for one player. The base SetUp is not called, so server_
// stays unstarted and port_ leads to limited_.
class RoomServiceLimitsTest : public RoomServiceTest {
 protected:
  void SetUp() override {
    RoomServerOptions options;
    options.limits.maxPlayers = 1;
    limited_ = std::make_unique<RoomServer>(options);
    port_ = limited_->Start();
  }
  std::unique_ptr<RoomServer> limited_;
};

TEST_F(RoomServiceLimitsTest, AFullServiceRefusesTheNextClientOnce) {
  RecordingClient a("a"), b("b");
  a.Matchmake(port_);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  b.Matchmake(port_);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return !b.endings.empty(); }));
  PumpUntil(
      {&a, &b}, [] { return false; }, 0.2);
  // The refusal counts as a failed connect, not as a lost connection, since b was never let in.
  EXPECT_EQ(b.events.back(), "connectFailed");
  EXPECT_EQ(b.endings, (std::vector<DisconnectCause>{DisconnectCause::ServerFull}));
  // One rejected peer shows that b did not try again by itself.
  EXPECT_EQ(limited_->Stats().rejectedPeers, 1u);
}

TEST(RoomClientAlone, ConnectingToNobodyFailsOnceAfterTheTimeOut) {
  std::uint16_t deadPort = 0;
  {
    // A server is started and destroyed at once, which leaves a port that was just valid but has
    // nobody behind it.
    RoomServer gone;
    deadPort = gone.Start();
  }
  RecordingClient a("a");
  a.Matchmake(deadPort);
  // The wait gets 20 seconds because the ending comes only when the client's own connection
  // attempt has timed out.
  ASSERT_TRUE(PumpUntil(
      {&a}, [&] { return !a.endings.empty(); }, 20));
  PumpUntil(
      {&a}, [] { return false; }, 0.2);
  EXPECT_EQ(a.events, (Strings{"connectFailed"}));
  EXPECT_EQ(a.endings, (std::vector<DisconnectCause>{DisconnectCause::Timeout}));
}

// A service of several ENet hosts behind one port: every client asks the first host, and the
// cookie sends it on. Players meet only within a host, so the first pairs must all land on one
// host while it has room, and a full service must have every host at its share.
TEST(RoomServiceHosts, PairsMeetOnOneHostAndFillTheHostsInTurn) {
  RoomServerOptions options;
  options.hosts = 3;
  options.limits.maxPlayers = 12;  // four a host
  RoomServer server(options);
  const auto port = server.Start();
  ASSERT_EQ(server.Ports().size(), 3u);
  std::vector<std::unique_ptr<RecordingClient>> players;
  for (int pair = 0; pair < 6; ++pair) {
    auto a = std::make_unique<RecordingClient>("a" + std::to_string(pair));
    auto b = std::make_unique<RecordingClient>("b" + std::to_string(pair));
    a->Matchmake(port);
    ASSERT_TRUE(PumpUntil({a.get()}, [&] { return a->client.InRoom(); })) << "pair " << pair;
    b->Matchmake(port);
    ASSERT_TRUE(PumpUntil({a.get(), b.get()},
                          [&] { return b->client.InRoom() && a->client.Room()->PlayerCount() == 2; }))
        << "pair " << pair << " did not meet";
    EXPECT_EQ(a->client.Room()->name, b->client.Room()->name) << "pair " << pair;
    players.push_back(std::move(a));
    players.push_back(std::move(b));
  }
  for (std::size_t host = 0; host < 3; ++host) {
    const auto stats = server.HostStats(host);
    EXPECT_EQ(stats.peers, 4u) << "host " << host;
    EXPECT_EQ(stats.rooms, 2u) << "host " << host;
  }
  EXPECT_EQ(server.Stats().peers, 12u);
}

// A lone player waits on a later host while the first has room again: the next arrival is
// sent to the waiting player rather than to the emptier host.
TEST(RoomServiceHosts, AnArrivalIsSentWhereAPartnerWaits) {
  RoomServerOptions options;
  options.hosts = 2;
  options.limits.maxPlayers = 4;  // two a host
  RoomServer server(options);
  const auto port = server.Start();
  RecordingClient a("a"), b("b"), lone("lone"), late("late");
  a.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  b.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom(); }));
  lone.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&a, &b, &lone}, [&] { return lone.client.InRoom(); }));
  ASSERT_EQ(server.HostStats(1).peers, 1u);
  a.client.Disconnect();
  b.client.Disconnect();
  ASSERT_TRUE(PumpUntil({&a, &b, &lone}, [&] { return server.HostStats(0).peers == 0; }));
  late.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&lone, &late},
                        [&] { return late.client.InRoom() && lone.client.Room()->PlayerCount() == 2; }));
  EXPECT_EQ(server.HostStats(1).peers, 2u);
}

// The door of the one scripted server being pumped on this thread.
thread_local HandshakeGate* scriptedDoor = nullptr;

// Speaks just enough of the service's side to hand a client crafted stream updates.
class ScriptedServer {
 public:
  ScriptedServer() : door_(cookies_, counters_) {
    EnsureEnetInitialized();
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    host_ = enet_host_create(&address, 1, kChannelCount, 0, 0);
    ENetAddress bound{};
    enet_socket_get_address(host_->socket, &bound);
    port = bound.port;
    door_.SetOwnPort(port);
    host_->intercept = [](ENetHost* host, ENetEvent*) { return scriptedDoor->Admit(host) ? 0 : 1; };
  }
  ~ScriptedServer() { enet_host_destroy(host_); }

  // Answers the greeting and the join; returns once the client has joined.
  void Pump(const std::function<void(const ClientMessage&)>& onMessage) {
    scriptedDoor = &door_;
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) peer_ = event.peer;
      if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
      auto m = DecodeClientMessage({event.packet->data, event.packet->dataLength});
      enet_packet_destroy(event.packet);
      if (m) onMessage(*m);
    }
  }

  void Send(const ServerMessage& m) {
    const auto bytes = Encode(m);
    // Reliable packets on a single channel arrive in the order they were sent, which the script
    // relies on. ENet owns the packet once it is queued.
    enet_peer_send(peer_, 0, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    enet_host_flush(host_);
  }

  std::uint16_t port = 0;

 private:
  CookieJar cookies_;
  ServerCounters counters_;
  HandshakeGate door_;
  ENetHost* host_ = nullptr;
  // Belongs to host_ and is null until a client has connected, so Send may be used only after
  // that.
  ENetPeer* peer_ = nullptr;
};

TEST(RoomClientAlone, StreamUpdatesNotNewerThanTheLastAreIgnored) {
  ScriptedServer server;
  RecordingClient a("a");
  a.Matchmake(server.port);
  const auto remoteMower = MakeObjectId(2, 1);
  // Answers the greeting with a welcome and the join with the room, its objects and all stream
  // updates in one go. Other messages get no answer.
  auto script = [&](const ClientMessage& m) {
    if (std::holds_alternative<msg::Hello>(m)) server.Send(msg::Welcome{0});
    if (!std::holds_alternative<msg::JoinRandom>(m)) return;
    server.Send(msg::RoomJoined{"lawn", 2, true, true, false, 1, 2, {}, {{1, "a", {}}, {2, "b", {}}}});
    server.Send(msg::StreamRelay{MakeObjectId(2, 9), 1.0, {9, 9, 9}});  // never created
    server.Send(msg::ObjectCreated{remoteMower, 2, "Machines/LawnMower", {}, {}, 0});
    // The first 2.0 is accepted, 1.0 is older and the second 2.0 is equal, so both are dropped,
    // and 3.0 is accepted: two delivered, two stale.
    const double stamps[] = {2.0, 1.0, 2.0, 3.0};
    for (double t : stamps) server.Send(msg::StreamRelay{remoteMower, t, {float(t), 0, 0}});
  };
  // The scripted server has no thread of its own, so it is pumped inside the condition, in turn
  // with the client.
  ASSERT_TRUE(PumpUntil({&a}, [&] {
    server.Pump(script);
    return a.client.Stats().staleStreamDropped == 2;
  }));
  ASSERT_EQ(a.streams.size(), 2u);
  EXPECT_EQ(a.streams[0].serverTime, 2.0);
  EXPECT_EQ(a.streams[1].serverTime, 3.0);
  EXPECT_EQ(a.streams[1].values[0], 3.0f);
  // The update for the object that was never created is counted here and not among the stale ones.
  EXPECT_EQ(a.client.Stats().unknownObjectDropped, 1u);
}

}  // namespace
}  // namespace room::test
