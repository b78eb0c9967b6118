#include <enet/enet.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>

#include "room/EnetRuntime.h"
#include "room/Handshake.h"
#include "room/RoomServer.h"
#include "tests/integration/room/ChildProcess.h"
#include "tests/integration/room/RecordingClient.h"
#include "tests/support/TestPaths.h"

namespace room::test {
namespace {

// The build tree's programs; without MOWRACE_BUILD_DIR they are found from where this test
// binary sits (<build>/tests/integration/room/).
std::string Built(const std::string& relative) {
  if (std::getenv("MOWRACE_BUILD_DIR")) return mowrace::test::BuiltBinary(relative).string();
  const auto self = std::filesystem::read_symlink("/proc/self/exe");
  // The first parent_path drops the file name and the next three drop room, integration and tests:
  // /b/tests/integration/room/x gives /b.
  return (self.parent_path().parent_path().parent_path().parent_path() / relative).string();
}

std::string Peer() {
  return Built("tests/integration/room/room_test_peer");
}

// Searches from the first line kept and consumes nothing, so it also finds lines that WaitForLine
// has already passed. It sees only what an earlier WaitForLine has read from the pipe.
std::string FindLine(const ChildProcess& p, const std::string& prefix) {
  for (const auto& line : p.Lines())
    if (line.rfind(prefix, 0) == 0) return line;
  return {};
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += "  " + line + "\n";
  return out;
}

TEST(RoomProcesses, TwoRacersMeetExchangeAndStartTogether) {
  ChildProcess daemon({Built("apps/mowrace-room/mowrace-room"), "--listen", "127.0.0.1:0", "--max-rooms", "8",
                       "--max-players", "8"});
  const auto listening = daemon.WaitForLine("mowrace-room listening on 127.0.0.1:");
  ASSERT_TRUE(listening);
  const std::string port = listening->substr(listening->rfind(':') + 1);

  ChildProcess first({Peer(), "--port", port, "--name", "Hanako", "--user-id", "101"});
  const auto joined = first.WaitForLine("JOINED");
  ASSERT_TRUE(joined);
  EXPECT_EQ(*joined, "JOINED 1 2 host");
  ChildProcess second({Peer(), "--port", port, "--name", "Taro", "--user-id", "202"});

  ASSERT_TRUE(first.WaitForLine("DONE", 60)) << "first racer never finished:\n"
                                             << Joined(first.Lines()) << "\nsecond:\n"
                                             << Joined(second.Lines());
  ASSERT_TRUE(second.WaitForLine("DONE", 60)) << "second racer never finished:\n"
                                              << Joined(second.Lines()) << "\nfirst:\n"
                                              << Joined(first.Lines());
  EXPECT_EQ(first.Wait(), 0);
  EXPECT_EQ(second.Wait(), 0);

  EXPECT_EQ(FindLine(second, "JOINED"), "JOINED 2 2 guest");
  for (const ChildProcess* p : {&first, &second})
    EXPECT_EQ(FindLine(*p, "ENTER_STAGE"), "ENTER_STAGE Track0001");
  EXPECT_EQ(Words(FindLine(first, "REGISTER"))[1], "202");
  EXPECT_EQ(Words(FindLine(second, "REGISTER"))[1], "101");
  EXPECT_GE(std::stoi(Words(FindLine(first, "DONE"))[1].substr(8)), 5);
  EXPECT_GE(std::stoi(Words(FindLine(second, "DONE"))[1].substr(8)), 5);
  EXPECT_EQ(FindLine(first, "RESULT"), "RESULT 0");
  EXPECT_EQ(FindLine(second, "RESULT"), "RESULT 1");

  // One start moment on the service clock; both counted down to it on their own estimate.
  const auto startA = FindLine(first, "START_TIME"), startB = FindLine(second, "START_TIME");
  ASSERT_FALSE(startA.empty());
  EXPECT_EQ(startA, startB);
  const auto a = Words(FindLine(first, "STARTED")), b = Words(FindLine(second, "STARTED"));
  ASSERT_EQ(a.size(), 3u);
  ASSERT_EQ(b.size(), 3u);
  const double gapMs = std::abs(std::stod(a[1]) - std::stod(b[1])) / 1000.0;
  const double rttMs = (std::stod(a[2]) + std::stod(b[2])) * 1000.0 / 2;
  // The clocks may differ by half their round trips; the rest is each loop's own granularity and
  // the scheduler of a busy test machine.
  EXPECT_LT(gapMs, rttMs + 100.0);

  daemon.Signal(SIGTERM);
  const auto stopped = daemon.WaitForLine("mowrace-room stopped");
  ASSERT_TRUE(stopped);
  EXPECT_NE(stopped->find("dropped 0 malformed"), std::string::npos) << *stopped;
  EXPECT_EQ(daemon.Wait(), 0);
}

TEST(RoomProcesses, AKilledRacerIsSeenGoneWithinTheTimeOut) {
  RoomServer server;
  const auto port = server.Start();
  RecordingClient host("host");
  host.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.client.InRoom(); }));

  ChildProcess racer({Peer(), "--port", std::to_string(port), "--name", "doomed", "--idle"});
  // The host is serviced while the racer connects. WaitForLine below services nobody, so it comes
  // after the host has seen the racer enter.
  ASSERT_TRUE(PumpUntil(
      {&host}, [&] { return host.Count("playerEntered") == 1; }, 20));
  ASSERT_TRUE(racer.WaitForLine("JOINED 2 2 guest"));
  // SIGKILL cannot be caught, so the racer gets no chance to say goodbye and the server has only
  // its silence to go by.
  racer.Signal(SIGKILL);
  EXPECT_EQ(racer.Wait(), 128 + SIGKILL);

  // Five seconds of silence, with room to spare for a slow machine.
  ASSERT_TRUE(PumpUntil(
      {&host}, [&] { return host.Count("playerLeft") == 1; }, 15));
  EXPECT_TRUE(host.client.InRoom());
  EXPECT_TRUE(host.client.IsMasterClient());
  // One entry for the host's own join, one for the racer entering and one for it leaving.
  EXPECT_EQ(host.memberCounts, (std::vector<int>{1, 2, 1}));
  EXPECT_TRUE(host.endings.empty());
}

// A raw ENet peer that knows the protocol's shape and abuses it.
class Intruder {
 public:
  explicit Intruder(std::uint16_t port) {
    EnsureEnetInitialized();
    host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    peer_ = ConnectWithCookie(host_, address);
  }
  ~Intruder() { enet_host_destroy(host_); }

  void Send(const std::vector<std::uint8_t>& bytes, Channel channel = Channel::Control) {
    enet_peer_send(peer_, static_cast<enet_uint8>(channel),
                   enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    // Sends the queued packet now instead of leaving it for the next Pump.
    enet_host_flush(host_);
  }

  // Returns the ENet event type seen, if any.
  void Pump() {
    // Drains the waiting events without blocking, as the timeout is 0, and leaves the outcome in
    // connected and disconnectReason. Received packets belong to the caller and must be destroyed
    // even though their content is ignored.
    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT)
        disconnectReason = static_cast<DisconnectReason>(event.data);
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
  }

  bool connected = false;
  std::optional<DisconnectReason> disconnectReason;

 private:
  ENetHost* host_ = nullptr;
  // Owned by host_ and freed together with it.
  ENetPeer* peer_ = nullptr;
};

TEST(RoomProcesses, AGarbageSenderIsDroppedWhileTheRoomPlaysOn) {
  RoomServerOptions options;
  // Low enough that the 2000-byte message below exceeds it.
  options.maxMessageBytes = 512;
  RoomServer server(options);
  const auto port = server.Start();
  RecordingClient a("a"), b("b");
  a.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&a}, [&] { return a.client.InRoom(); }));
  b.Matchmake(port);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.client.InRoom(); }));
  const auto mower = a.client.Instantiate("Machines/LawnMower");
  // The mower must have reached b before the intruder tries to move it.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.objects.size() == 1; }));

  Intruder intruder(port);
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    // PumpUntil services only the RecordingClients, so the condition itself has to drive the
    // intruder.
    intruder.Pump();
    return intruder.connected;
  }));
  // The version equals Matchmake's default. No join follows, so the intruder is in no room when it
  // sends the next three messages.
  intruder.Send(Encode(ClientMessage{msg::Hello{"0.1", "mallory", {}}}));
  // Acting in the room it is not in, as its members and for their mower: dropped, not kicked.
  intruder.Send(Encode(ClientMessage{msg::SendRpc{RpcTarget::All, "RPCGetStartTime", {0.0}}}));
  intruder.Send(Encode(ClientMessage{msg::StreamUpdate{mower, 1000, {99, 99, 99}}}), Channel::Stream);
  intruder.Send(Encode(ClientMessage{msg::SetPlayerProperty{a.client.LocalPlayerNumber(), "score", 1}}));
  // Then plain garbage and one message over the size limit.
  intruder.Send({0x06, 0xFF, 0xFF, 0xFF});
  intruder.Send({0x42});
  intruder.Send(std::vector<std::uint8_t>(2000, 0x08));
  intruder.Send({});
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] {
    intruder.Pump();
    return intruder.disconnectReason.has_value();
  }));
  EXPECT_EQ(*intruder.disconnectReason, DisconnectReason::Misbehaving);

  a.client.Rpc("RPCEnterStage", RpcTarget::Others, {std::string("Track0001")});
  a.client.SendStream(mower, {1, 2, 3});
  // Exactly one call at b also shows that the intruder's own RPC never got through.
  ASSERT_TRUE(PumpUntil({&a, &b}, [&] { return b.rpcs.size() == 1 && !b.streams.empty(); }));
  EXPECT_EQ(b.rpcs[0].sender, a.client.LocalPlayerNumber());
  // The values are the owner's, not the 99s the intruder sent for the same mower.
  EXPECT_EQ(b.streams.back().values, (std::vector<float>{1, 2, 3}));
  // RpcTarget::Others leaves out the sender.
  EXPECT_TRUE(a.rpcs.empty());
  EXPECT_EQ(a.memberCounts.back(), 2);

  const auto stats = server.Stats();
  EXPECT_EQ(stats.kickedPeers, 1u);
  // The RPC, the stream update and the property change.
  EXPECT_EQ(stats.unauthorizedDropped, 3u);
  // The four sends after those: two short garbage messages, the 2000-byte one and the empty one.
  // One of them counts as oversized, which leaves three malformed.
  EXPECT_EQ(stats.malformedDropped + stats.oversizedDropped, 4u);
  EXPECT_EQ(stats.oversizedDropped, 1u);
}

// A client that opens ENet's handshake without a cookie, as every client did before the cookie
// exchange: it hears why at once, instead of waiting out its time-out, and holds no slot.
TEST(RoomHandshake, AConnectWithoutACookieIsRefusedAtOnceWithItsReason) {
  RoomServer server;
  const auto port = server.Start();
  const struct {
    const char* what;
    std::uint32_t data;
    DisconnectReason reason;
  } cases[] = {
      {"a client of protocol 1", 1, DisconnectReason::ProtocolMismatch},
      {"a guessed cookie", kCookieMark | 0x1234567u, DisconnectReason::HandshakeRefused},
  };
  for (const auto& c : cases) {
    EnsureEnetInitialized();
    ENetHost* host = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port;
    enet_host_connect(host, &address, kChannelCount, c.data);
    const auto started = std::chrono::steady_clock::now();
    std::optional<DisconnectReason> reason;
    bool connected = false;
    ENetEvent event;
    while (!reason && std::chrono::steady_clock::now() - started < std::chrono::seconds(3)) {
      if (enet_host_service(host, &event, 10) <= 0) continue;
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) reason = static_cast<DisconnectReason>(event.data);
    }
    enet_host_destroy(host);
    EXPECT_FALSE(connected) << c.what;
    EXPECT_EQ(reason, c.reason) << c.what;
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1)) << c.what;
  }
  const auto stats = server.Stats();
  EXPECT_EQ(stats.handshakesRefused, 2u);
  EXPECT_EQ(stats.waitingPeers, 0u);
  EXPECT_EQ(stats.rejectedPeers, 0u);
}

}  // namespace
}  // namespace room::test
