#pragma once

#include <atomic>
#include <cstdint>

namespace room {

// A snapshot of what the server has seen; every "dropped" count is a message thrown away
// without any effect on a room.
struct ServerStats {
  std::uint64_t peers = 0;         // players: connections that have greeted
  std::uint64_t waitingPeers = 0;  // connections that have not greeted yet
  std::uint64_t rooms = 0;
  std::uint64_t joinableRooms = 0;  // open, visible and not full, as of the last sweep
  std::uint64_t messagesIn = 0;
  std::uint64_t messagesOut = 0;
  std::uint64_t malformedDropped = 0;     // not exactly one well-formed message
  std::uint64_t oversizedDropped = 0;     // longer than the configured message limit
  std::uint64_t outOfOrderDropped = 0;    // stream update not newer than the last one of its object
  std::uint64_t unauthorizedDropped = 0;  // acting outside one's room or for someone else's object
  std::uint64_t rejectedPeers = 0;        // turned away: wrong protocol, too many waiting, or server full
  std::uint64_t kickedPeers = 0;          // disconnected for sending garbage
  std::uint64_t handshakesExpired = 0;    // half-open connections dropped at the handshake deadline
  std::uint64_t greetingsExpired = 0;     // connections dropped for not greeting in time
  std::uint64_t memoryEvictions = 0;      // connections dropped for holding too much unfinished data
  std::uint64_t datagramsScreened = 0;    // datagrams thrown away before ENet read them
  std::uint64_t cookiesIssued = 0;        // handshake cookies handed out
  std::uint64_t handshakesRefused = 0;    // connects without a valid cookie, and requests of another version
  std::uint64_t connectsAccepted = 0;     // ENet connections opened with a valid cookie
  std::uint64_t peakQueuedBytes = 0;      // most ENet held at once for this server's peers
  double cpuSeconds = 0;                  // CPU time of the server thread
};

// The live counters behind ServerStats. Written by the server thread only and read from
// any thread, hence relaxed atomics.
struct ServerCounters {
  std::atomic<std::uint64_t> peers{0}, waitingPeers{0}, rooms{0}, joinableRooms{0}, messagesIn{0},
      messagesOut{0}, malformedDropped{0}, oversizedDropped{0}, outOfOrderDropped{0}, unauthorizedDropped{0},
      rejectedPeers{0}, kickedPeers{0}, handshakesExpired{0}, greetingsExpired{0}, memoryEvictions{0},
      datagramsScreened{0}, cookiesIssued{0}, handshakesRefused{0}, connectsAccepted{0}, peakQueuedBytes{0};
  std::atomic<double> cpuSeconds{0};

  static void Bump(std::atomic<std::uint64_t>& c, std::uint64_t n = 1) {
    c.fetch_add(n, std::memory_order_relaxed);
  }

  ServerStats Snapshot() const {
    auto get = [](const std::atomic<std::uint64_t>& c) { return c.load(std::memory_order_relaxed); };
    ServerStats s;
    s.peers = get(peers);
    s.waitingPeers = get(waitingPeers);
    s.rooms = get(rooms);
    s.joinableRooms = get(joinableRooms);
    s.messagesIn = get(messagesIn);
    s.messagesOut = get(messagesOut);
    s.malformedDropped = get(malformedDropped);
    s.oversizedDropped = get(oversizedDropped);
    s.outOfOrderDropped = get(outOfOrderDropped);
    s.unauthorizedDropped = get(unauthorizedDropped);
    s.rejectedPeers = get(rejectedPeers);
    s.kickedPeers = get(kickedPeers);
    s.handshakesExpired = get(handshakesExpired);
    s.greetingsExpired = get(greetingsExpired);
    s.memoryEvictions = get(memoryEvictions);
    s.datagramsScreened = get(datagramsScreened);
    s.cookiesIssued = get(cookiesIssued);
    s.handshakesRefused = get(handshakesRefused);
    s.connectsAccepted = get(connectsAccepted);
    s.peakQueuedBytes = get(peakQueuedBytes);
    s.cpuSeconds = cpuSeconds.load(std::memory_order_relaxed);
    return s;
  }
};

}  // namespace room
