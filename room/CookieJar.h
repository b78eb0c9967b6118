#pragma once

#include <cstdint>

#include "room/SipHash.h"

namespace room {

// Issues and checks the service's handshake cookies. A cookie is the keyed hash of the asker's
// address and port, the port it is to connect to, and the current ten-second period; it holds
// for that period and the next, so 10 to 20 s, and nothing is remembered between. The key is
// drawn from the system's randomness when the jar is made and never leaves the process.
class CookieJar {
 public:
  static constexpr double kPeriodSeconds = 10.0;

  CookieJar();
  explicit CookieJar(const SipKey& key) : key_(key) {}

  // `ip` and `port` as ENet holds them (network order for the address); `now` in seconds on
  // any steady clock shared by whoever issues and checks.
  std::uint32_t Issue(std::uint32_t ip, std::uint16_t port, std::uint16_t targetPort, double now) const;
  bool Valid(std::uint32_t cookie, std::uint32_t ip, std::uint16_t port, std::uint16_t targetPort,
             double now) const;

 private:
  std::uint32_t Make(std::uint32_t ip, std::uint16_t port, std::uint16_t targetPort,
                     std::uint32_t period) const;

  SipKey key_{};
};

}  // namespace room
