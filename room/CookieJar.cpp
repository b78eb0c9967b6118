#include "room/CookieJar.h"

#include <sys/random.h>

#include <array>
#include <cmath>
#include <stdexcept>

#include "room/Handshake.h"

namespace room {
namespace {

std::uint32_t PeriodOf(double now) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::floor(now / CookieJar::kPeriodSeconds)));
}

}  // namespace

CookieJar::CookieJar() {
  std::size_t filled = 0;
  while (filled < key_.size()) {
    const ssize_t got = getrandom(key_.data() + filled, key_.size() - filled, 0);
    if (got < 0) throw std::runtime_error("room server: no randomness for the handshake key");
    filled += static_cast<std::size_t>(got);
  }
}

std::uint32_t CookieJar::Make(std::uint32_t ip, std::uint16_t port, std::uint16_t targetPort,
                              std::uint32_t period) const {
  const std::array<std::uint8_t, 12> input{
      static_cast<std::uint8_t>(period),       static_cast<std::uint8_t>(period >> 8),
      static_cast<std::uint8_t>(period >> 16), static_cast<std::uint8_t>(period >> 24),
      static_cast<std::uint8_t>(ip),           static_cast<std::uint8_t>(ip >> 8),
      static_cast<std::uint8_t>(ip >> 16),     static_cast<std::uint8_t>(ip >> 24),
      static_cast<std::uint8_t>(port),         static_cast<std::uint8_t>(port >> 8),
      static_cast<std::uint8_t>(targetPort),   static_cast<std::uint8_t>(targetPort >> 8)};
  return kCookieMark | (static_cast<std::uint32_t>(SipHash24(key_, input)) & ~kCookieMark);
}

std::uint32_t CookieJar::Issue(std::uint32_t ip, std::uint16_t port, std::uint16_t targetPort,
                               double now) const {
  return Make(ip, port, targetPort, PeriodOf(now));
}

bool CookieJar::Valid(std::uint32_t cookie, std::uint32_t ip, std::uint16_t port, std::uint16_t targetPort,
                      double now) const {
  const std::uint32_t period = PeriodOf(now);
  return cookie == Make(ip, port, targetPort, period) || cookie == Make(ip, port, targetPort, period - 1);
}

}  // namespace room
