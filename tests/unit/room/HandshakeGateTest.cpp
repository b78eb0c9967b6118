#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <cstring>
#include <numeric>

#include "room/Handshake.h"
#include "room/HandshakeGate.h"
#include "room/SipHash.h"

namespace room {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kIp = 0x0100007F;  // 127.0.0.1 as ENet holds it
constexpr std::uint16_t kPort = 40000;
constexpr std::uint16_t kServicePort = 7350;
constexpr double kNow = 1000.0;

// ENet's first datagram of a connection, with `data` as the connect's data.
Bytes Connect(std::uint32_t data, std::uint16_t slot = 5) {
  ENetProtocolHeader header{};
  header.peerID = htons(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME});
  ENetProtocolConnect connect{};
  connect.header.command = int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
  connect.outgoingPeerID = htons(slot);
  connect.data = htonl(data);
  Bytes bytes(sizeof header + sizeof connect);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &connect, sizeof connect);
  return bytes;
}

// Shorter than a full request, so any answer could be larger than what came.
Bytes RequestCutShort() {
  auto bytes = EncodeCookieRequest({kProtocolVersion, 9});
  bytes.pop_back();
  return bytes;
}

struct Door {
  SipKey key{1, 2, 3};
  CookieJar jar{key};
  ServerCounters counters;
  HandshakeGate gate{jar, counters};
  Door() { gate.SetOwnPort(kServicePort); }

  std::uint32_t AskCookie(std::uint16_t fromPort = kPort, double now = kNow) {
    const auto request = EncodeCookieRequest({kProtocolVersion, 9});
    if (gate.Screen(request, kIp, fromPort, now) != HandshakeGate::Verdict::Answer) return 0;
    const auto answer = DecodeCookieAnswer(gate.Answer());
    return answer && std::holds_alternative<CookieGrant>(*answer) ? std::get<CookieGrant>(*answer).cookie : 0;
  }
};

// The disconnect reason of the ENet refusal the gate answered with.
std::optional<DisconnectReason> RefusalReason(std::span<const std::uint8_t> answer) {
  if (answer.size() != 2 + sizeof(ENetProtocolDisconnect)) return std::nullopt;
  ENetProtocolDisconnect disconnect;
  std::memcpy(&disconnect, answer.data() + 2, sizeof disconnect);
  if ((disconnect.header.command & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_DISCONNECT)
    return std::nullopt;
  return static_cast<DisconnectReason>(ntohl(disconnect.data));
}

TEST(HandshakeGate, OnlyAConnectWithTheCookieOfItsOwnAddressPasses) {
  Door door;
  const std::uint32_t cookie = door.AskCookie();
  ASSERT_TRUE(IsCookie(cookie));
  using V = HandshakeGate::Verdict;
  const struct {
    const char* what;
    Bytes datagram;
    std::uint16_t fromPort;
    double now;
    V verdict;
    std::optional<DisconnectReason> refusal;
  } cases[] = {
      {"its own cookie", Connect(cookie), kPort, kNow, V::Pass, {}},
      {"still in the next period", Connect(cookie), kPort, kNow + CookieJar::kPeriodSeconds, V::Pass, {}},
      {"two periods later", Connect(cookie), kPort, kNow + 2 * CookieJar::kPeriodSeconds, V::Answer,
       DisconnectReason::HandshakeRefused},
      {"from another port", Connect(cookie), kPort + 1, kNow, V::Answer, DisconnectReason::HandshakeRefused},
      {"a guessed cookie", Connect(cookie ^ 1), kPort, kNow, V::Answer, DisconnectReason::HandshakeRefused},
      {"a client from before cookies", Connect(1), kPort, kNow, V::Answer,
       DisconnectReason::ProtocolMismatch},
      {"a request cut short", RequestCutShort(), kPort, kNow, V::Drop, {}},
      {"an ENet datagram for a connected peer", Bytes{0x00, 0x01, 0x00, 0x00}, kPort, kNow, V::Pass, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(door.gate.Screen(c.datagram, kIp, c.fromPort, c.now), c.verdict) << c.what;
    if (c.verdict != V::Answer) continue;
    EXPECT_EQ(RefusalReason(door.gate.Answer()), c.refusal) << c.what;
    EXPECT_LE(door.gate.Answer().size(), c.datagram.size()) << c.what << ": answered with more than it sent";
  }
  EXPECT_EQ(door.counters.handshakesRefused.load(), 4u);
  EXPECT_EQ(door.counters.cookiesIssued.load(), 1u);
}

// Refusals are ENet disconnects, which a player connected from that address could obey, so a
// spray of forged connects at one address gets only a few answers a second.
TEST(HandshakeGate, OneAddressGetsOnlyAFewRefusalsASecond) {
  Door door;
  using V = HandshakeGate::Verdict;
  std::vector<V> verdicts;
  for (int i = 0; i < 6; ++i) verdicts.push_back(door.gate.Screen(Connect(1), kIp, kPort + i, kNow));
  EXPECT_EQ(verdicts, (std::vector<V>{V::Answer, V::Answer, V::Answer, V::Answer, V::Drop, V::Drop}));
  EXPECT_EQ(door.gate.Screen(Connect(1), 0x0200007F, kPort, kNow), V::Answer) << "another address";
  EXPECT_EQ(door.gate.Screen(Connect(1), kIp, kPort, kNow + 0.5), V::Answer) << "half a second later";
  EXPECT_EQ(door.counters.handshakesRefused.load(), 8u)
      << "every refused connect is counted, answered or not";
}

TEST(HandshakeGate, ARequestOfAnotherVersionIsRefusedByName) {
  Door door;
  const auto request = EncodeCookieRequest({kProtocolVersion + 1, 77});
  ASSERT_EQ(door.gate.Screen(request, kIp, kPort, kNow), HandshakeGate::Verdict::Answer);
  const auto answer = DecodeCookieAnswer(door.gate.Answer());
  ASSERT_TRUE(answer && std::holds_alternative<CookieRefusal>(*answer));
  EXPECT_EQ(std::get<CookieRefusal>(*answer).nonce, 77u);
  EXPECT_EQ(std::get<CookieRefusal>(*answer).reason, DisconnectReason::ProtocolMismatch);
  EXPECT_EQ(door.counters.cookiesIssued.load(), 0u);
}

TEST(HandshakeGate, AGrantNamesTheChosenHostAndItsCookieHoldsOnlyThere) {
  Door door;
  door.gate.SetPortChooser([] { return std::uint16_t{kServicePort + 2}; });
  ASSERT_EQ(door.gate.Screen(EncodeCookieRequest({kProtocolVersion, 9}), kIp, kPort, kNow),
            HandshakeGate::Verdict::Answer);
  const auto grant = std::get<CookieGrant>(*DecodeCookieAnswer(door.gate.Answer()));
  EXPECT_EQ(grant.port, kServicePort + 2);
  EXPECT_EQ(door.gate.Screen(Connect(grant.cookie), kIp, kPort, kNow), HandshakeGate::Verdict::Answer);
  HandshakeGate other(door.jar, door.counters);
  other.SetOwnPort(kServicePort + 2);
  EXPECT_EQ(other.Screen(Connect(grant.cookie), kIp, kPort, kNow), HandshakeGate::Verdict::Pass);
}

TEST(SipHash, MatchesTheReferenceVector) {
  SipKey key;
  std::iota(key.begin(), key.end(), std::uint8_t{0});
  Bytes message(15);
  std::iota(message.begin(), message.end(), std::uint8_t{0});
  EXPECT_EQ(SipHash24(key, message), 0xa129ca6149be45e5ull);
  EXPECT_EQ(SipHash24(key, {}), 0x726fdb47dd0e0e31ull);
}

}  // namespace
}  // namespace room
