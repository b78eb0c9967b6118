#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "room/CookieJar.h"
#include "room/RoomHub.h"
#include "room/ServerStats.h"

namespace room {

struct RoomServerOptions {
  std::string host = "127.0.0.1";  // "0.0.0.0" listens on every interface
  std::uint16_t port = 0;          // 0 lets the system pick a free port
  // ENet hosts in the service, each on its own thread and port: the first on `port`, the others
  // on the ports after it (or ports the system picks, for port 0). ENet numbers at most 4,095
  // peers per host, so a service for more players needs several. Clients only ever ask the
  // first; the cookie it hands out names the host to connect to.
  std::size_t hosts = 1;
  // For the whole service. With several hosts each takes an even share of the players, rooms
  // and waiting connections, and may run a quarter over it when arrivals come in a burst.
  HubLimits limits;
  std::size_t maxMessageBytes = 4096;
  // A peer silent for this long is gone; the same figure the client uses.
  std::uint32_t disconnectTimeoutMs = 5000;
  std::uint32_t resendLimit = 16;

  // Connections from one IP address, counting those still in the handshake; 0 leaves it to ENet
  // (4095). Several players behind one NAT stay well inside the default.
  std::size_t maxPeersPerAddress = 16;
  // A connection must finish ENet's handshake within this, and then greet within as long again,
  // or its slot is given back. A client gives up connecting after its own 5 s time-out.
  std::uint32_t handshakeTimeoutMs = 5000;
  std::uint32_t greetingTimeoutMs = 5000;
  // Data a peer may have waiting in ENet's queues (unfinished fragments, messages out of order).
  std::size_t maxWaitingBytesPerPeer = 32 * 1024;
  // What all peers together may make ENet hold; past it the heaviest connections are dropped,
  // and at twice it ENet's allocations fail rather than grow. ENet's memory is counted for the
  // whole process, so this holds for all hosts together.
  std::size_t memoryBudgetBytes = 64u << 20;
};

// The room service on ENet, running on its own thread. The game embeds one on loopback when no
// service is configured; the mowrace-room daemon runs one on a public address.
class RoomServer {
 public:
  explicit RoomServer(RoomServerOptions options = {});
  ~RoomServer();
  RoomServer(const RoomServer&) = delete;
  RoomServer& operator=(const RoomServer&) = delete;

  // Binds and starts the service thread; returns the bound port. Throws std::runtime_error
  // when the address cannot be bound.
  std::uint16_t Start();
  // Tells every client the service is going away, then joins the thread. Safe to call twice.
  void Stop();

  bool Running() const { return running_.load(); }
  // The port clients connect to: the first host's.
  std::uint16_t Port() const { return port_; }
  // Every host's port, the first one first.
  std::vector<std::uint16_t> Ports() const;
  // The whole service's figures, summed over its hosts.
  ServerStats Stats() const;
  ServerStats HostStats(std::size_t host) const;

 private:
  class Transport;
  struct Host;

  void Run(Host& host);
  // The port of the host a newly arriving client is sent to.
  std::uint16_t ChooseHostPort();

  RoomServerOptions options_;
  CookieJar cookies_;
  std::vector<std::unique_ptr<Host>> hosts_;
  std::mutex steering_;
  double steeringWindowStart_ = 0;
  std::atomic<bool> running_{false};
  std::atomic<bool> stopRequested_{false};
  std::uint16_t port_ = 0;
};

}  // namespace room
