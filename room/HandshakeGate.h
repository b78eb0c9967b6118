#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "room/CookieJar.h"
#include "room/ServerStats.h"

typedef struct _ENetHost ENetHost;

namespace room {

// The server's front door, shown every datagram before ENet reads it. Cookie requests are
// answered with a cookie for the sender's address; ENet connects pass only with such a cookie,
// so a forged source never gets a connection slot. Everything else is ENet's. The gate holds no
// state per sender, and each answer is one datagram no larger than the one it answers.
//
// A refused connect is answered with ENet's disconnect, which a client already connected from
// that address and port would also obey if the session bits happened to match (one chance in
// four). So that nobody can spray forged connects at a player's address to cut them off, each
// address gets only a few refusals a second, counted in a fixed table of buckets shared by
// addresses that hash alike; a client from before the cookie exchange needs one.
class HandshakeGate {
 public:
  enum class Verdict {
    Pass,    // for ENet
    Drop,    // nothing to do
    Answer,  // send Answer() back to the sender and drop the datagram
  };

  HandshakeGate(const CookieJar& jar, ServerCounters& counters) : jar_(jar), counters_(counters) {}

  // The port this gate's ENet host is bound to: what connects arrive at.
  void SetOwnPort(std::uint16_t port) { ownPort_ = port; }
  // Picks the port a granted client is to connect to, for a service of several ENet hosts;
  // 0 or none: this one.
  void SetPortChooser(std::function<std::uint16_t()> choose) { choosePort_ = std::move(choose); }

  // `ip` and `port` of the sender as ENet reports them; `now` on the jar's clock.
  Verdict Screen(std::span<const std::uint8_t> datagram, std::uint32_t ip, std::uint16_t port, double now);
  std::span<const std::uint8_t> Answer() const { return answer_; }

  // Screens the datagram `host` has just received (from its intercept callback), sending the
  // answer on the host's socket when there is one; true when ENet should read the datagram.
  bool Admit(ENetHost* host);
  // The steady clock Admit() uses, shared by every host of the process.
  static double Now();

 private:
  Verdict OnRequest(std::span<const std::uint8_t> datagram, std::uint32_t ip, std::uint16_t port, double now);

  // True when `ip` may still be sent a refusal now; takes one from its bucket.
  bool MayRefuse(std::uint32_t ip, double now);

  static constexpr std::size_t kRefusalBuckets = 4096;
  static constexpr double kRefusalsPerSecond = 4;
  struct Bucket {
    double at = 0;
    double tokens = kRefusalsPerSecond;
  };

  const CookieJar& jar_;
  ServerCounters& counters_;
  std::array<Bucket, kRefusalBuckets> refusals_{};
  std::uint16_t ownPort_ = 0;
  std::function<std::uint16_t()> choosePort_;
  std::vector<std::uint8_t> answer_;
};

}  // namespace room
