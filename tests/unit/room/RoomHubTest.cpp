#include <gtest/gtest.h>

#include <map>

#include "room/RoomHub.h"

namespace room {
namespace {

using PeerId = RoomHub::PeerId;

// Collects what the hub sends, decoded, per peer.
class RecordingSink : public RoomHub::Sink {
 public:
  void Send(PeerId to, Channel channel, std::span<const std::uint8_t> bytes) override {
    auto m = DecodeServerMessage(bytes);
    // A failed ASSERT returns from this function, so the empty result below is never dereferenced.
    ASSERT_TRUE(m) << "the hub sent bytes it could not read back";
    inbox[to].push_back({channel, *m});
  }
  // Keeps one reason per peer; a later kick of the same peer would overwrite it.
  void Kick(PeerId peer, DisconnectReason reason) override { kicked[peer] = reason; }

  struct Delivery {
    Channel channel;
    ServerMessage message;
  };
  std::map<PeerId, std::vector<Delivery>> inbox;
  std::map<PeerId, DisconnectReason> kicked;
};

// Members are initialised in declaration order, so hub_ has to stay below the limits, sink,
// counters and clock value that its constructor is given. The clock lambda reads now_ at each
// call, which lets a test advance time by assigning to it.
class RoomHubTest : public ::testing::Test {
 protected:
  RoomHubTest()
      : hub_(
            limits_, sink_, [this] { return now_; }, counters_) {}

  explicit RoomHubTest(HubLimits limits)
      : limits_(limits),
        hub_(
            limits_, sink_, [this] { return now_; }, counters_) {}

  // Puts all messages on the control channel, stream updates included.
  void Send(PeerId peer, const ClientMessage& m) { hub_.Receive(peer, Channel::Control, Encode(m)); }

  // Accepts a new peer and greets for it, without entering a room. The version decides which rooms
  // it can be matched with.
  PeerId Greeted(const std::string& version = "0.1") {
    const PeerId id = nextId_++;
    EXPECT_TRUE(hub_.Accept(id));
    Send(id, msg::Hello{version, "player" + std::to_string(id), {}});
    return id;
  }

  // Random join, creating a two-player room when none is open: the game's own flow.
  void Matchmake(PeerId peer, std::uint8_t capacity = 2) {
    // The check below looks through the whole inbox, so a peer that failed a random join earlier
    // would send CreateRoom even after joining successfully.
    Send(peer, msg::JoinRandom{});
    if (Last<msg::JoinRandomFailed>(peer))
      Send(peer, msg::CreateRoom{"", capacity, {{"isPlahGame", false}}, true, true});
  }

  // Returns copies of the peer's messages of one type, in order of arrival. A peer that was sent
  // nothing gives an empty list.
  template <typename T>
  std::vector<T> All(PeerId peer) {
    std::vector<T> out;
    for (auto& d : sink_.inbox[peer])
      if (auto* m = std::get_if<T>(&d.message)) out.push_back(*m);
    return out;
  }

  // Empty when no such message has arrived, which tests use to show that nothing was sent.
  template <typename T>
  std::optional<T> Last(PeerId peer) {
    auto all = All<T>(peer);
    if (all.empty()) return std::nullopt;
    return all.back();
  }

  // The peer must have a RoomJoined in its inbox, since the optional is dereferenced unchecked.
  // Read the number before clearing the inboxes.
  std::int32_t NumberOf(PeerId peer) { return Last<msg::RoomJoined>(peer)->localPlayer; }

  HubLimits limits_;
  RecordingSink sink_;
  ServerCounters counters_;
  double now_ = 1.0;
  RoomHub hub_;
  PeerId nextId_ = 1;
};

TEST_F(RoomHubTest, FirstCreatesSecondJoinsAndBothSeeTwoMembers) {
  const auto a = Greeted(), b = Greeted();
  Matchmake(a);
  Matchmake(b);
  const auto joinedA = Last<msg::RoomJoined>(a), joinedB = Last<msg::RoomJoined>(b);
  ASSERT_TRUE(joinedA && joinedB);
  EXPECT_TRUE(joinedA->created);
  EXPECT_FALSE(joinedB->created);
  EXPECT_EQ(joinedA->name, joinedB->name);
  EXPECT_EQ(joinedB->players.size(), 2u);
  // The joiner is told that the host is the creator, by the creator's own player number.
  EXPECT_EQ(joinedB->host, joinedA->localPlayer);
  EXPECT_EQ(joinedB->properties.at("isPlahGame"), Value{false});
  ASSERT_TRUE(Last<msg::PlayerEntered>(a));
  EXPECT_EQ(Last<msg::PlayerEntered>(a)->player.number, joinedB->localPlayer);
}

TEST_F(RoomHubTest, OnlyMatchingOpenVisibleRoomsWithRoomToSpareAreJoinedAtRandom) {
  const auto host = Greeted();
  Matchmake(host);
  const auto otherVersion = Greeted("0.2");
  Send(otherVersion, msg::JoinRandom{});
  EXPECT_EQ(Last<msg::JoinRandomFailed>(otherVersion)->code, ErrorCode::NoMatch)
      << "versions must never meet";

  const auto filtered = Greeted();
  Send(filtered, msg::JoinRandom{{{"isPlahGame", true}}});
  EXPECT_TRUE(Last<msg::JoinRandomFailed>(filtered)) << "a property filter that does not match";

  // The first flag is open and the second visible, so the room is still listed as visible and is
  // passed over just for being closed.
  Send(host, msg::SetRoomFlags{false, true});
  const auto late = Greeted();
  Send(late, msg::JoinRandom{});
  EXPECT_TRUE(Last<msg::JoinRandomFailed>(late)) << "closed room";

  Send(host, msg::SetRoomFlags{true, true});
  Send(late, msg::JoinRandom{});
  ASSERT_TRUE(Last<msg::RoomJoined>(late)) << "reopened room";
  // The room holds two and the previous step filled it, so this peer meets an open, visible room
  // with no place left.
  const auto third = Greeted();
  Send(third, msg::JoinRandom{});
  EXPECT_TRUE(Last<msg::JoinRandomFailed>(third)) << "full room";
}

TEST_F(RoomHubTest, AClosedRoomStillCarriesItsMembersTraffic) {
  const auto a = Greeted(), b = Greeted();
  Matchmake(a);
  Matchmake(b);
  // Sent by the member that is not the host, and the other member is still told of the change.
  Send(b, msg::SetRoomFlags{false, false});
  Send(a, msg::SendRpc{RpcTarget::Others, "RPCEnterStage", {std::string("Track0002")}});
  ASSERT_TRUE(Last<msg::RpcDelivered>(b));
  EXPECT_TRUE(Last<msg::RoomFlagsChanged>(a));
}

TEST_F(RoomHubTest, ProceduresCarryTheSendersRealNumberToTheRightPlayers) {
  const auto a = Greeted(), b = Greeted(), outsider = Greeted();
  Matchmake(a);
  Matchmake(b);
  const auto numberA = NumberOf(a);

  // Under All and Others the hub returns nothing to the sender; AllViaServer is the one target
  // that brings the sender a copy.
  const struct {
    RpcTarget target;
    bool senderGetsOne;
  } cases[] = {{RpcTarget::All, false}, {RpcTarget::Others, false}, {RpcTarget::AllViaServer, true}};
  for (const auto& c : cases) {
    // Clearing makes the counts below belong to this call alone, and numberA was read beforehand
    // because this also removes RoomJoined.
    sink_.inbox.clear();
    // Moving the clock gives each call its own timestamp, so a stale serverTime would show.
    now_ += 1;
    Send(a, msg::SendRpc{c.target, "RPCSendRecord", {1234, 60000}});
    const auto atB = Last<msg::RpcDelivered>(b);
    ASSERT_TRUE(atB);
    EXPECT_EQ(atB->sender, numberA);
    EXPECT_EQ(atB->args, (ValueList{1234, 60000}));
    EXPECT_DOUBLE_EQ(atB->serverTime, now_);
    EXPECT_EQ(All<msg::RpcDelivered>(a).size(), c.senderGetsOne ? 1u : 0u);
    EXPECT_TRUE(All<msg::RpcDelivered>(outsider).empty());
  }
}

TEST_F(RoomHubTest, NobodyActsInARoomTheyAreNotIn) {
  const auto a = Greeted(), b = Greeted();
  Matchmake(a);
  Matchmake(b);
  const auto object = MakeObjectId(NumberOf(a), 1);
  Send(a, msg::Instantiate{object, "Machines/LawnMower", {}, {}, 0});

  // Two kinds of outsider: the stranger has greeted but is in no room, while the unnamed peer is
  // accepted and has not greeted.
  const auto stranger = Greeted();
  const auto unnamed = nextId_++;
  ASSERT_TRUE(hub_.Accept(unnamed));
  sink_.inbox.clear();
  const ClientMessage attempts[] = {
      msg::SendRpc{RpcTarget::All, "RPCGetStartTime", {0.0}},
      msg::StreamUpdate{object, 1, {0, 0, 0}},
      msg::SetPlayerProperty{NumberOf(a), "score", 1},
      msg::SetRoomFlags{false, false},
      msg::Instantiate{MakeObjectId(0, 1), "Machines/LawnMower", {}, {}, 0},
  };
  for (const auto& m : attempts) {
    Send(stranger, m);
    Send(unnamed, m);
  }
  // Joining needs a greeting but no room, so this is tried for the unnamed peer alone.
  Send(unnamed, msg::JoinRandom{});
  EXPECT_TRUE(sink_.inbox[a].empty());
  EXPECT_TRUE(sink_.inbox[b].empty());
  EXPECT_TRUE(sink_.inbox[unnamed].empty()) << "nothing is answered before the greeting";
  // Five attempts from each of two peers and the early join make 11 drops.
  EXPECT_EQ(counters_.unauthorizedDropped.load(), 2 * std::size(attempts) + 1);
}

TEST_F(RoomHubTest, OnlyTheOwnerStreamsItsObjectAndOnlyForward) {
  const auto a = Greeted(), b = Greeted();
  Matchmake(a);
  Matchmake(b);
  const auto mowerA = MakeObjectId(NumberOf(a), 1);
  Send(a, msg::Instantiate{mowerA, "Machines/LawnMower", {}, {}, 0});
  ASSERT_EQ(Last<msg::ObjectCreated>(b)->owner, NumberOf(a));
  ASSERT_TRUE(Last<msg::ObjectCreated>(a)) << "the creator hears of its own object too";

  // An object id belongs to the player number inside it, and each of the four messages from here
  // breaks that or names an object that does not exist. All four are dropped and counted as
  // unauthorized.
  Send(b, msg::Instantiate{mowerA, "Machines/LawnMower", {}, {}, 0});  // taking over an id
  Send(b, msg::Instantiate{
              MakeObjectId(NumberOf(a), 2), "Machines/LawnMower", {}, {}, 0});  // someone else's range
  Send(b, msg::StreamUpdate{mowerA, 1, {9, 9, 9}});                             // moving A's mower
  Send(a, msg::StreamUpdate{MakeObjectId(NumberOf(a), 7), 1, {1, 1, 1}});       // never created
  EXPECT_EQ(counters_.unauthorizedDropped.load(), 4u);
  // The one creation is A's own; neither of B's attempts was announced.
  EXPECT_EQ(All<msg::ObjectCreated>(a).size(), 1u);

  // A sequence must be higher than the last one relayed. After 3, the late 2 and the repeated 3
  // are dropped and 4 passes; the jump from 1 to 3 is fine, as gaps are allowed.
  const struct {
    std::uint32_t sequence;
    bool relayed;
  } updates[] = {{1, true}, {3, true}, {2, false}, {3, false}, {4, true}};
  for (const auto& u : updates) {
    now_ += 0.033;
    const auto before = All<msg::StreamRelay>(b).size();
    Send(a, msg::StreamUpdate{mowerA, u.sequence, {float(u.sequence), 0, 0}});
    ASSERT_EQ(All<msg::StreamRelay>(b).size(), before + (u.relayed ? 1 : 0)) << "sequence " << u.sequence;
    if (u.relayed) {
      EXPECT_DOUBLE_EQ(Last<msg::StreamRelay>(b)->serverTime, now_);
    }
  }
  EXPECT_EQ(counters_.outOfOrderDropped.load(), 2u);
  EXPECT_TRUE(All<msg::StreamRelay>(a).empty()) << "the owner does not get its own stream back";
  // The hub picks the channel by message: the update came in on Control and its relay goes out on
  // Stream.
  EXPECT_EQ(sink_.inbox[b].back().channel, Channel::Stream);
}

TEST_F(RoomHubTest, TheHostRoleMovesToTheEarliestRemainingMember) {
  const auto a = Greeted(), b = Greeted(), c = Greeted();
  Matchmake(a, 3);
  Matchmake(b);
  Matchmake(c);
  Send(a, msg::Instantiate{MakeObjectId(NumberOf(a), 1), "Machines/LawnMower", {}, {}, 0});
  // Both numbers are taken while all three are in the room, to compare with what the others are
  // told after the drop.
  const auto numberA = NumberOf(a), numberB = NumberOf(b);
  // Drop stands for a lost connection; the orderly LeaveRoom is tried further down.
  hub_.Drop(a);
  for (auto peer : {b, c}) {
    EXPECT_EQ(Last<msg::PlayerLeft>(peer)->player, numberA);
    EXPECT_EQ(Last<msg::HostChanged>(peer)->host, numberB);
  }
  // The leaver's objects went with it: a newcomer is not told of them.
  const auto d = Greeted();
  // A's departure left one of the three places free, so this joins the existing room.
  Matchmake(d);
  EXPECT_TRUE(All<msg::ObjectCreated>(d).empty());
  EXPECT_EQ(Last<msg::RoomJoined>(d)->host, numberB);

  // Without this, the HostChanged and PlayerLeft from A's drop would still be found and the checks
  // below would prove nothing.
  sink_.inbox.clear();
  Send(c, msg::LeaveRoom{});
  EXPECT_TRUE(Last<msg::RoomLeft>(c));
  EXPECT_FALSE(Last<msg::HostChanged>(b)) << "a non-host leaving only changes the count";
  EXPECT_TRUE(Last<msg::PlayerLeft>(b));
}

TEST_F(RoomHubTest, LateJoinersSeeObjectsAlreadyInTheRoom) {
  const auto a = Greeted(), b = Greeted();
  Matchmake(a);
  const auto object = MakeObjectId(NumberOf(a), 1);
  // Created while A is alone, so B can learn of it only from what the hub sends at joining.
  Send(a, msg::Instantiate{object, "Machines/LawnMower", {1, 0, 2}, {}, 0});
  Matchmake(b);
  ASSERT_TRUE(Last<msg::ObjectCreated>(b));
  EXPECT_EQ(Last<msg::ObjectCreated>(b)->objectId, object);
  EXPECT_EQ(Last<msg::ObjectCreated>(b)->position, (Vec3{1, 0, 2}));
}

TEST_F(RoomHubTest, PlayerPropertiesStayWithinTheRoom) {
  const auto a = Greeted(), b = Greeted();
  Send(a, msg::SetPlayerProperty{0, "score", 0});  // before matchmaking, as the game does
  Matchmake(a);
  Matchmake(b);
  // The property set before any room existed has followed A into it, and the joiner receives it
  // with the player list.
  EXPECT_EQ(Last<msg::RoomJoined>(b)->players.front().properties.at("score"), Value{0});

  // A member may set another member's property; the change reaches both, the setter included, and
  // setBy tells who made it.
  Send(b, msg::SetPlayerProperty{NumberOf(a), "score", 61000});
  for (auto peer : {a, b}) {
    const auto changed = Last<msg::PlayerPropertyChanged>(peer);
    ASSERT_TRUE(changed);
    EXPECT_EQ(changed->player, NumberOf(a));
    EXPECT_EQ(changed->setBy, NumberOf(b));
    EXPECT_EQ(changed->value, Value{61000});
  }
  const auto elsewhere = Greeted();
  // The first room is full, so this peer ends up in a room of its own, where its number matches
  // A's.
  Matchmake(elsewhere);
  Send(elsewhere, msg::SetPlayerProperty{NumberOf(a), "score", 1});  // number 1 of its own room is itself
  EXPECT_EQ(Last<msg::PlayerPropertyChanged>(a)->value, Value{61000});
}

TEST_F(RoomHubTest, GarbageGetsThePeerKickedAndTheRoomPlaysOn) {
  const auto a = Greeted(), b = Greeted();
  Matchmake(a);
  Matchmake(b);
  // The first byte is the procedure-call kind and the next a target far out of range, so decoding
  // gets past the kind before it fails.
  const std::vector<std::uint8_t> garbage{0x06, 0xFF, 0x13, 0x37};
  // Sends one strike fewer than the limit, so the next offence of any sort is the one that kicks.
  for (std::size_t i = 0; i + 1 < limits_.strikesBeforeKick; ++i) hub_.Receive(b, Channel::Control, garbage);
  EXPECT_TRUE(sink_.kicked.empty()) << "a few bad messages are only dropped";
  // Oversized and malformed messages add to the same strike count but to separate counters, as the
  // two checks below show.
  hub_.RejectOversized(b);
  EXPECT_EQ(sink_.kicked.at(b), DisconnectReason::Misbehaving);
  EXPECT_EQ(counters_.malformedDropped.load(), limits_.strikesBeforeKick - 1);
  EXPECT_EQ(counters_.oversizedDropped.load(), 1u);
  EXPECT_TRUE(Last<msg::PlayerLeft>(a));

  // Whatever the kicked peer still had in flight reaches nobody.
  Send(b, msg::SendRpc{RpcTarget::All, "RPCEnterStage", {std::string("x")}});
  EXPECT_TRUE(All<msg::RpcDelivered>(a).empty());

  const auto c = Greeted();
  Matchmake(c);
  // The kicked peer's place is free again: the newcomer lands in A's room instead of creating
  // another.
  EXPECT_EQ(Last<msg::RoomJoined>(c)->name, Last<msg::RoomJoined>(a)->name);
  Send(c, msg::SendRpc{RpcTarget::Others, "RPCRegister", {1, 2, 3}});
  EXPECT_TRUE(Last<msg::RpcDelivered>(a));
}

// Repeats the fixture with limits small enough to reach in a few steps.
class RoomHubLimitsTest : public RoomHubTest {
 protected:
  // Static because it runs to build the base class argument, before any part of this object
  // exists.
  static HubLimits Small() {
    HubLimits l;
    l.maxPlayers = 3;
    l.maxRooms = 1;
    l.maxRoomCapacity = 4;
    return l;
  }
  RoomHubLimitsTest() : RoomHubTest(Small()) {}
};

TEST_F(RoomHubLimitsTest, CreationRequestsOutsideTheLimitsAreRefused) {
  const auto a = Greeted(), b = Greeted();
  // Capacities from 1 to 4 are allowed here, so 0 and 5 lie just outside at either end.
  const struct {
    std::uint8_t capacity;
    ErrorCode expected;
  } refused[] = {{0, ErrorCode::BadRequest}, {5, ErrorCode::BadRequest}};
  for (const auto& c : refused) {
    Send(a, msg::CreateRoom{"", c.capacity, {}, true, true});
    EXPECT_EQ(Last<msg::CreateRoomFailed>(a)->code, c.expected) << int(c.capacity);
  }
  // Capacity 4 is accepted although the server takes three players: it is checked against
  // maxRoomCapacity, not against maxPlayers. The last flag makes the room hidden.
  Send(a, msg::CreateRoom{"lawn", 4, {}, true, false});
  ASSERT_TRUE(Last<msg::RoomJoined>(a));
  // The server already has its one allowed room, yet the answer is WrongState: being in a room is
  // reported ahead of the room limit.
  Send(a, msg::CreateRoom{"other", 2, {}, true, true});
  EXPECT_EQ(Last<msg::CreateRoomFailed>(a)->code, ErrorCode::WrongState);
  // A taken name is also reported ahead of the room limit. With an empty name, as in the next
  // request, there is no clash and RoomLimit comes through.
  Send(b, msg::CreateRoom{"lawn", 2, {}, true, true});
  EXPECT_EQ(Last<msg::CreateRoomFailed>(b)->code, ErrorCode::NameTaken);
  Send(b, msg::CreateRoom{"", 2, {}, true, true});
  EXPECT_EQ(Last<msg::CreateRoomFailed>(b)->code, ErrorCode::RoomLimit);
  Send(b, msg::JoinRandom{});
  EXPECT_TRUE(Last<msg::JoinRandomFailed>(b)) << "the hidden room is not offered at random";

  // The third greeting fills the three player places.
  Greeted();
  // A fourth connection may wait, but its greeting is turned away on a three-player server.
  const PeerId fourth = nextId_++;
  ASSERT_TRUE(hub_.Accept(fourth));
  Send(fourth, msg::Hello{"0.1", "late", {}});
  // Comparing the whole map also shows that nobody else was kicked to make room.
  EXPECT_EQ(sink_.kicked, (std::map<PeerId, DisconnectReason>{{fourth, DisconnectReason::ServerFull}}));
  EXPECT_FALSE(hub_.Greeted(fourth));
  EXPECT_EQ(hub_.PlayerCount(), 3u);
  EXPECT_EQ(counters_.Snapshot().rejectedPeers, 1u);
}

TEST_F(RoomHubLimitsTest, ConnectionsThatNeverGreetHoldNoPlayersPlace) {
  HubLimits limits = Small();
  limits.maxWaiting = 2;
  RoomHub hub(
      limits, sink_, [] { return 1.0; }, counters_);
  // Two silent connections fill the waiting room; a third is refused at once.
  EXPECT_TRUE(hub.Accept(100));
  EXPECT_TRUE(hub.Accept(101));
  EXPECT_FALSE(hub.Accept(102));
  // Players still get in, each through a waiting place that frees again as it greets.
  hub.Drop(101);
  for (PeerId id = 1; id <= 3; ++id) {
    ASSERT_TRUE(hub.Accept(id)) << id;
    hub.Receive(id, Channel::Control, Encode(ClientMessage{msg::Hello{"0.1", "p", {}}}));
    EXPECT_TRUE(hub.Greeted(id)) << id;
  }
  EXPECT_EQ(hub.PlayerCount(), 3u);
  EXPECT_TRUE(hub.Waiting(100));
  EXPECT_EQ(counters_.Snapshot().waitingPeers, 1u);
}

}  // namespace
}  // namespace room
