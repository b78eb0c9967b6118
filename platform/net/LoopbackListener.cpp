#include "platform/net/LoopbackListener.h"

#include <netinet/in.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace platform {
namespace {

constexpr unsigned kListenState = 0x0A;

// /proc/net/tcp:  sl  local_address rem_address   st tx_queue:rx_queue tr:tm->when retrnsmt   uid ...
//                 0: 0100007F:B8A7 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000 ...
// The address is the raw 32-bit value in the host's order, the port in hex.
// The UDP tables have the same columns; a bound UDP socket has no listening state to check.
void Collect(const char* table, int port, bool ipv6, bool listening, std::vector<uid_t>& owners) {
  std::ifstream in(table);
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits;
    unsigned long uid = 0;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid)) continue;
    const auto colon = local.find(':');
    if (colon == std::string::npos) continue;
    if (listening && std::stoul(state, nullptr, 16) != kListenState) continue;
    if (std::stoi(local.substr(colon + 1), nullptr, 16) != port) continue;
    const std::string address = local.substr(0, colon);
    bool reachable = false;
    if (!ipv6) {
      const unsigned long value = std::stoul(address, nullptr, 16);
      reachable = value == 0 || value == htonl(INADDR_LOOPBACK);
    } else {
      // Any address (::) or ::ffff:0.0.0.0 / ::ffff:127.0.0.1 reach the IPv4 loopback too.
      reachable = address == "00000000000000000000000000000000" ||
                  address == "0000000000000000FFFF000000000000" ||
                  address == "0000000000000000FFFF00000100007F";
    }
    if (reachable) owners.push_back(static_cast<uid_t>(uid));
  }
}

}  // namespace

std::vector<uid_t> LoopbackListenerOwners(int port) {
  std::vector<uid_t> owners;
  Collect("/proc/net/tcp", port, false, true, owners);
  Collect("/proc/net/tcp6", port, true, true, owners);
  return owners;
}

std::vector<uid_t> LoopbackUdpOwners(int port) {
  std::vector<uid_t> owners;
  Collect("/proc/net/udp", port, false, false, owners);
  Collect("/proc/net/udp6", port, true, false, owners);
  return owners;
}

}  // namespace platform
