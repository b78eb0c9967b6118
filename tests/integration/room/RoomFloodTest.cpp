// Floods against the real mowrace-room daemon: half-open handshakes from one socket, connections
// that never greet, and peers that leave fragments unfinished. Each time real clients must still
// get in and play, and the daemon must stay small.

#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "room/EnetRuntime.h"
#include "room/Handshake.h"
#include "room/Protocol.h"
#include "tests/integration/room/ChildProcess.h"
#include "tests/integration/room/ForgedFlood.h"
#include "tests/integration/room/RecordingClient.h"
#include "tests/integration/room/RunningDaemon.h"
#include "tests/support/TestPaths.h"

namespace room::test {
namespace {

using Clock = std::chrono::steady_clock;

// Two real players meet in a room through the daemon; false when they could not in `seconds`.
bool TwoPlayersMeet(std::uint16_t port, double seconds) {
  RecordingClient a("a"), b("b");
  a.Matchmake(port);
  if (!PumpUntil(
          {&a}, [&] { return a.client.InRoom(); }, seconds))
    return false;
  b.Matchmake(port);
  return PumpUntil(
      {&a, &b}, [&] { return b.client.InRoom() && a.client.Room()->PlayerCount() == 2; }, seconds);
}

// A plain UDP socket on a loopback address of its own, so the flood has its own IP address.
class RawSocket {
 public:
  explicit RawSocket(const char* localIp) {
    fd_ = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    inet_pton(AF_INET, localIp, &local.sin_addr);
    EXPECT_EQ(bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << "no socket on " << localIp;
  }
  ~RawSocket() { close(fd_); }
  void SendTo(std::uint16_t port, const void* data, std::size_t size) const {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // The cookie the service hands this socket's address; 0 when none came within a second.
  std::uint32_t Cookie(std::uint16_t port) const {
    const auto request = EncodeCookieRequest(CookieRequest{kProtocolVersion, 42});
    SendTo(port, request.data(), request.size());
    timeval wait{1, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    std::uint8_t answer[64];
    const auto length = recv(fd_, answer, sizeof answer, 0);
    if (length <= 0) return 0;
    const auto decoded = DecodeCookieAnswer({answer, static_cast<std::size_t>(length)});
    const auto* grant = decoded ? std::get_if<CookieGrant>(&*decoded) : nullptr;
    return grant ? grant->cookie : 0;
  }

 private:
  int fd_ = -1;
};

// The first datagram of an ENet handshake, never followed up.
std::vector<std::uint8_t> ConnectDatagram(std::uint32_t connectId, std::uint16_t slot, std::uint32_t data) {
  ENetProtocolHeader header{};
  header.peerID = htons(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME});
  header.sentTime = htons(1);
  ENetProtocolConnect connect{};
  connect.header.command = int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
  connect.header.channelID = 0xFF;
  connect.header.reliableSequenceNumber = htons(1);
  connect.outgoingPeerID = htons(slot);
  connect.incomingSessionID = 0xFF;
  connect.outgoingSessionID = 0xFF;
  connect.mtu = htonl(1400);
  connect.windowSize = htonl(32768);
  connect.channelCount = htonl(kChannelCount);
  connect.packetThrottleInterval = htonl(5000);
  connect.packetThrottleAcceleration = htonl(2);
  connect.packetThrottleDeceleration = htonl(2);
  connect.connectID = connectId;
  connect.data = htonl(data);
  std::vector<std::uint8_t> bytes(sizeof header + sizeof connect);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &connect, sizeof connect);
  return bytes;
}

// `count` handshakes opened from one socket within about 0.1 s, each with the socket's own
// valid cookie: the sender is real, it only never finishes.
void HalfOpenFlood(const RawSocket& socket, std::uint16_t port, int count) {
  std::mt19937 random(7);
  const std::uint32_t cookie = socket.Cookie(port);
  ASSERT_NE(cookie, 0u);
  for (int i = 0; i < count; ++i) {
    const auto datagram = ConnectDatagram(random(), static_cast<std::uint16_t>(i), cookie);
    socket.SendTo(port, datagram.data(), datagram.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// An ENet client on its own loopback address that completes the handshake and then only does
// what the test tells it.
class RawPeer {
 public:
  RawPeer(const std::string& localIp, std::uint16_t port) {
    EnsureEnetInitialized();
    ENetAddress local{};
    enet_address_set_host_ip(&local, localIp.c_str());
    host_ = enet_host_create(&local, 1, kChannelCount, 0, 0);
    ENetAddress server{};
    enet_address_set_host_ip(&server, "127.0.0.1");
    server.port = port;
    if (host_) peer_ = ConnectWithCookie(host_, server);
  }
  ~RawPeer() {
    if (host_) enet_host_destroy(host_);
  }

  void Pump() {
    if (!host_) return;
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) disconnected = true;
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }

  // The first fragment of a reliable message of `totalLength` bytes numbered `sequence`, whose
  // other fragments never come.
  void SendFirstFragment(std::uint16_t sequence, std::uint32_t totalLength, std::uint32_t fragmentCount) {
    constexpr std::uint16_t kFragmentBytes = 1000;
    ENetProtocolHeader header{};
    header.peerID =
        htons(static_cast<std::uint16_t>(peer_->outgoingPeerID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME |
                                         (peer_->outgoingSessionID << ENET_PROTOCOL_HEADER_SESSION_SHIFT)));
    header.sentTime = htons(static_cast<std::uint16_t>(enet_time_get()));
    ENetProtocolSendFragment fragment{};
    fragment.header.command =
        int{ENET_PROTOCOL_COMMAND_SEND_FRAGMENT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
    fragment.header.channelID = 0;
    fragment.header.reliableSequenceNumber = htons(sequence);
    fragment.startSequenceNumber = htons(sequence);
    fragment.dataLength = htons(kFragmentBytes);
    fragment.fragmentCount = htonl(fragmentCount);
    fragment.fragmentNumber = 0;
    fragment.totalLength = htonl(totalLength);
    fragment.fragmentOffset = 0;
    std::vector<std::uint8_t> bytes(sizeof header + sizeof fragment + kFragmentBytes, 0x5A);
    std::memcpy(bytes.data(), &header, sizeof header);
    std::memcpy(bytes.data() + sizeof header, &fragment, sizeof fragment);
    ENetBuffer buffer{};
    buffer.data = bytes.data();
    buffer.dataLength = bytes.size();
    enet_socket_send(host_->socket, &peer_->address, &buffer, 1);
  }

  bool connected = false;
  bool disconnected = false;

 private:
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
};

// One RawPeer per loopback address 127.0.0.<first>…, all connected.
std::vector<std::unique_ptr<RawPeer>> ConnectRawPeers(std::uint16_t port, int count, int first) {
  std::vector<std::unique_ptr<RawPeer>> peers;
  for (int i = 0; i < count; ++i)
    peers.push_back(std::make_unique<RawPeer>("127.0.0." + std::to_string(first + i), port));
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  bool all = false;
  while (!all && Clock::now() < deadline) {
    all = true;
    for (auto& p : peers) {
      p->Pump();
      all = all && p->connected;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return peers;
}

TEST(RoomFlood, HalfOpenHandshakesFromOneSocketLockNobodyOut) {
  // A small server, so that a hundred handshakes would fill every slot it has.
  RunningDaemon daemon({"--max-players", "8", "--max-waiting", "8"});
  ASSERT_NE(daemon.port, 0);
  RawSocket attacker("127.0.0.2");
  const auto started = Clock::now();
  HalfOpenFlood(attacker, daemon.port, 100);
  // Real clients meet during the flood's aftermath, long before the handshakes would time out.
  EXPECT_TRUE(TwoPlayersMeet(daemon.port, 3.0));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 4.0);
  const auto stop = daemon.Stop();
  EXPECT_EQ(CountBefore(stop, "peers refused"), 0u) << stop;
}

TEST(RoomFlood, ExpiredHandshakesGiveTheirSlotsBack) {
  // No limit per address: the flood takes every slot, and the handshake deadline frees them.
  RunningDaemon daemon({"--max-players", "8", "--max-waiting", "8", "--max-peers-per-address", "0",
                        "--greeting-timeout-ms", "1000"});
  ASSERT_NE(daemon.port, 0);
  RawSocket attacker("127.0.0.2");
  HalfOpenFlood(attacker, daemon.port, 100);
  const auto started = Clock::now();
  EXPECT_TRUE(TwoPlayersMeet(daemon.port, 5.0));
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - started).count(), 5.0);
  const auto stop = daemon.Stop();
  EXPECT_GE(CountBefore(stop, "handshakes"), 16u) << stop;
}

TEST(RoomFlood, APairMeetsDuringAForgedConnectFloodAndTheFloodGetsNoMoreBackThanItSent) {
  // The daemon as an operator runs it, with every connection slot ENet has.
  RunningDaemon daemon({});
  ASSERT_NE(daemon.port, 0);
  ForgedFlood flood({daemon.port, 6000, 10'000});
  // One second of it: before the cookie exchange, each forged connect held a slot for 5 s and
  // 4,095 of them filled the daemon for good.
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const auto started = Clock::now();
  EXPECT_TRUE(TwoPlayersMeet(daemon.port, 3.0));
  const double met = std::chrono::duration<double>(Clock::now() - started).count();
  EXPECT_LT(met, 3.0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  flood.Stop();
  EXPECT_GT(flood.Rate(), 5000.0) << "the flood fell short of its rate";
  EXPECT_LE(flood.DatagramsBack(), flood.DatagramsSent());
  EXPECT_LE(flood.BytesBack(), flood.BytesSent());
  const auto stop = daemon.Stop();
  // Two thirds of the flood are connects, each turned away at the door (some may be lost in the
  // kernel on a busy machine); none held a slot.
  EXPECT_GE(CountBefore(stop, "connects refused"), flood.DatagramsSent() / 4) << stop;
  EXPECT_EQ(CountBefore(stop, "handshakes"), 0u) << stop;
  std::printf(
      "forged flood: %.0f datagrams/s from 10,000 addresses, %llu sent (%llu bytes), %llu answered "
      "(%llu bytes); a pair met %.3f s into it\n",
      flood.Rate(), static_cast<unsigned long long>(flood.DatagramsSent()),
      static_cast<unsigned long long>(flood.BytesSent()),
      static_cast<unsigned long long>(flood.DatagramsBack()),
      static_cast<unsigned long long>(flood.BytesBack()), met);
}

TEST(RoomFlood, ConnectionsThatNeverGreetHoldNoPlayersPlaceAndAreLetGo) {
  RunningDaemon daemon({"--max-players", "2", "--max-waiting", "8", "--greeting-timeout-ms", "1000"});
  ASSERT_NE(daemon.port, 0);
  auto silent = ConnectRawPeers(daemon.port, 6, 10);
  for (auto& p : silent) ASSERT_TRUE(p->connected);
  // Both places of this two-player server are still free for players who greet.
  EXPECT_TRUE(TwoPlayersMeet(daemon.port, 3.0));
  const auto deadline = Clock::now() + std::chrono::seconds(4);
  bool allGone = false;
  while (!allGone && Clock::now() < deadline) {
    allGone = true;
    for (auto& p : silent) {
      p->Pump();
      allGone = allGone && p->disconnected;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(allGone) << "silent connections outlived the greeting deadline";
  const auto stop = daemon.Stop();
  EXPECT_EQ(CountBefore(stop, "greetings"), 6u) << stop;
  EXPECT_EQ(CountBefore(stop, "peers refused"), 0u) << stop;
}

// Sixty peers, each starting thousands of 16 KB messages and finishing none.
void UnfinishedFragmentFlood(std::uint16_t port, std::vector<std::unique_ptr<RawPeer>>& peers) {
  for (std::uint16_t sequence = 1; sequence <= 2000; ++sequence)
    for (auto& p : peers) p->SendFirstFragment(sequence, 16 * 1024, 17);
  (void)port;
}

TEST(RoomFlood, UnfinishedFragmentsAreBoundedPerPeerAndTheRoomPlaysOn) {
  RunningDaemon daemon({"--max-players", "100", "--max-waiting", "100", "--greeting-timeout-ms", "5000"});
  ASSERT_NE(daemon.port, 0);
  ASSERT_TRUE(TwoPlayersMeet(daemon.port, 3.0));
  const long before = daemon.MemoryKb("VmRSS");
  auto peers = ConnectRawPeers(daemon.port, 60, 10);
  for (auto& p : peers) ASSERT_TRUE(p->connected);
  UnfinishedFragmentFlood(daemon.port, peers);
  // Fragments with a count out of proportion to their size, and messages far ahead of their
  // channel, are thrown away before ENet buffers anything for them.
  for (auto& p : peers) {
    p->SendFirstFragment(3000, 64, 1'000'000);
    p->SendFirstFragment(20000, 2000, 2);
  }
  EXPECT_TRUE(TwoPlayersMeet(daemon.port, 3.0)) << "new players get in during the flood";
  const long after = daemon.MemoryKb("VmHWM");
  // Before the bound, ENet kept up to 32 MB per peer: 1.9 GB for these sixty.
  EXPECT_LT(after - before, 256 * 1024) << "grew from " << before << " kB to " << after << " kB";
  const auto stop = daemon.Stop();
  // Per peer: 32 KB of waiting data plus one message started past it.
  EXPECT_LT(CountBefore(stop, "bytes"), 60ull * 64 * 1024) << stop;
  EXPECT_GE(CountBefore(stop, "datagrams"), 120u) << stop;
}

TEST(RoomFlood, PastTheMemoryBudgetTheHeaviestConnectionsAreDropped) {
  RunningDaemon daemon({"--max-players", "100", "--max-waiting", "100", "--greeting-timeout-ms", "5000",
                        "--memory-budget-mb", "1"});
  ASSERT_NE(daemon.port, 0);
  auto peers = ConnectRawPeers(daemon.port, 60, 10);
  for (auto& p : peers) ASSERT_TRUE(p->connected);
  UnfinishedFragmentFlood(daemon.port, peers);
  EXPECT_TRUE(TwoPlayersMeet(daemon.port, 3.0));
  const auto stop = daemon.Stop();
  EXPECT_GT(CountBefore(stop, "dropped for memory"), 0u) << stop;
  // The budget, plus what one pass of the service loop can take in before it looks.
  EXPECT_LT(CountBefore(stop, "bytes"), 4ull << 20) << stop;
}

}  // namespace
}  // namespace room::test
