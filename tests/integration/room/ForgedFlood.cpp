#include "tests/integration/room/ForgedFlood.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "room/Handshake.h"

namespace room::test {
namespace {

using Clock = std::chrono::steady_clock;

in_addr ForgedAddress(int i) {
  in_addr a{};
  a.s_addr = htonl((127u << 24) | (1u << 16) | (static_cast<std::uint32_t>(i / 250) << 8) |
                   static_cast<std::uint32_t>(1 + i % 250));
  return a;
}

std::vector<std::uint8_t> Connect(std::uint32_t connectId, std::uint32_t data) {
  ENetProtocolHeader header{};
  header.peerID = htons(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | int{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME});
  header.sentTime = htons(1);
  ENetProtocolConnect connect{};
  connect.header.command = int{ENET_PROTOCOL_COMMAND_CONNECT} | int{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE};
  connect.header.channelID = 0xFF;
  connect.header.reliableSequenceNumber = htons(1);
  connect.outgoingPeerID = htons(static_cast<std::uint16_t>(connectId & 0x7FF));
  connect.incomingSessionID = connect.outgoingSessionID = 0xFF;
  connect.mtu = htonl(1400);
  connect.windowSize = htonl(32768);
  connect.channelCount = htonl(kChannelCount);
  connect.packetThrottleInterval = htonl(5000);
  connect.packetThrottleAcceleration = connect.packetThrottleDeceleration = htonl(2);
  connect.connectID = connectId;
  connect.data = htonl(data);
  std::vector<std::uint8_t> bytes(sizeof header + sizeof connect);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &connect, sizeof connect);
  return bytes;
}

}  // namespace

ForgedFlood::ForgedFlood(ForgedFloodOptions options) : options_(options) {
  fd_ = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
  sockaddr_in any{};
  any.sin_family = AF_INET;
  if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0)
    throw std::runtime_error("the forged flood has no socket to send from");
  thread_ = std::thread([this] { Run(); });
}

ForgedFlood::~ForgedFlood() {
  Stop();
}

void ForgedFlood::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

double ForgedFlood::Rate() const {
  const double s = seconds_.load();
  return s > 0 ? static_cast<double>(sent_.load()) / s : 0;
}

void ForgedFlood::Run() {
  std::mt19937 random(11);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(options_.port);
  inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
  std::vector<int> kinds;
  if (options_.plainConnects) kinds.push_back(0);
  if (options_.guessedCookies) kinds.push_back(1);
  if (options_.cookieRequests) kinds.push_back(2);
  const auto start = Clock::now();
  std::uint64_t n = 0;
  std::uint8_t answer[2048];
  while (!stop_.load(std::memory_order_relaxed)) {
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    seconds_.store(elapsed);
    // Paced in steps of a millisecond: whatever is due goes out now.
    for (; n < static_cast<std::uint64_t>(elapsed * options_.datagramsPerSecond); ++n) {
      std::vector<std::uint8_t> datagram;
      switch (kinds[n % kinds.size()]) {
        case 0:
          datagram = Connect(random(), 1);  // what every client sent before the cookie exchange
          break;
        case 1:
          datagram = Connect(random(), kCookieMark | random());
          break;
        default:
          datagram = EncodeCookieRequest(CookieRequest{kProtocolVersion, random()});
          break;
      }
      iovec io{datagram.data(), datagram.size()};
      alignas(cmsghdr) char control[CMSG_SPACE(sizeof(in_pktinfo))] = {};
      msghdr m{};
      m.msg_name = &to;
      m.msg_namelen = sizeof to;
      m.msg_iov = &io;
      m.msg_iovlen = 1;
      m.msg_control = control;
      m.msg_controllen = sizeof control;
      cmsghdr* c = CMSG_FIRSTHDR(&m);
      c->cmsg_level = IPPROTO_IP;
      c->cmsg_type = IP_PKTINFO;
      c->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
      in_pktinfo info{};
      info.ipi_spec_dst = ForgedAddress(static_cast<int>(n % static_cast<std::uint64_t>(options_.addresses)));
      std::memcpy(CMSG_DATA(c), &info, sizeof info);
      if (sendmsg(fd_, &m, 0) > 0) {
        sent_.fetch_add(1);
        bytesSent_.fetch_add(datagram.size());
      }
    }
    for (ssize_t got; (got = recv(fd_, answer, sizeof answer, 0)) > 0;) {
      back_.fetch_add(1);
      bytesBack_.fetch_add(static_cast<std::uint64_t>(got));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace room::test
