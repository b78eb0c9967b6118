// mowrace-room: the room service for online races as a standalone UDP daemon.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <string_view>

#include "apps/ServiceReady.h"
#include "room/RoomServer.h"

namespace {

volatile std::sig_atomic_t stopSignal = 0;

void OnSignal(int signal) {
  stopSignal = signal;
}

void Usage() {
  std::fprintf(
      stderr,
      "usage: mowrace-room [--listen HOST:PORT] [--max-rooms N] [--max-players N]\n"
      "                    [--max-room-capacity N] [--max-message-bytes N] [--timeout-ms N]\n"
      "                    [--max-waiting N] [--max-peers-per-address N] [--greeting-timeout-ms N]\n"
      "                    [--memory-budget-mb N]\n"
      "  --listen             address to bind (default 0.0.0.0:7350; port 0 picks a free one)\n"
      "  --max-rooms          rooms held at once (default 2048)\n"
      "  --max-players        connected clients (default 4000)\n"
      "  --max-room-capacity  largest room a client may create (default 16)\n"
      "  --max-message-bytes  larger messages are dropped and count against the sender (default 4096)\n"
      "  --timeout-ms         silence after which a client is gone (default 5000)\n"
      "  --max-waiting        connections that have not greeted yet; they hold no player's place\n"
      "                       (default 1024)\n"
      "  --max-peers-per-address  connections from one IP address, handshakes included; 0 for no\n"
      "                       limit (default 16)\n"
      "  --greeting-timeout-ms  time to finish the handshake, and again to greet (default 5000)\n"
      "  --memory-budget-mb   what all clients together may leave waiting in the server's queues;\n"
      "                       past it the heaviest connections are dropped (default 64)\n");
}

bool ParseNumber(const char* text, unsigned long min, unsigned long max, unsigned long& out) {
  char* end = nullptr;
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseListen(std::string_view text, room::RoomServerOptions& options) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  unsigned long port = 0;
  const std::string portText(text.substr(colon + 1));
  if (!ParseNumber(portText.c_str(), 0, 65535, port)) return false;
  options.host = std::string(text.substr(0, colon));
  options.port = static_cast<std::uint16_t>(port);
  return !options.host.empty();
}

}  // namespace

int main(int argc, char** argv) {
  room::RoomServerOptions options;
  options.host = "0.0.0.0";
  options.port = 7350;
  options.limits.maxPlayers = 4000;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    if (i + 1 >= argc) {
      Usage();
      return 2;
    }
    const char* value = argv[++i];
    unsigned long n = 0;
    bool ok = true;
    if (arg == "--listen") {
      ok = ParseListen(value, options);
    } else if (arg == "--max-rooms") {
      ok = ParseNumber(value, 1, 1'000'000, n);
      options.limits.maxRooms = n;
    } else if (arg == "--max-players") {
      // ENet addresses at most 4095 peers per host, a few of which stay free to refuse others.
      ok = ParseNumber(value, 1, 4000, n);
      options.limits.maxPlayers = n;
    } else if (arg == "--max-room-capacity") {
      ok = ParseNumber(value, 1, room::kMaxPlayersPerRoom, n);
      options.limits.maxRoomCapacity = n;
    } else if (arg == "--max-message-bytes") {
      ok = ParseNumber(value, 64, 1 << 20, n);
      options.maxMessageBytes = n;
    } else if (arg == "--max-waiting") {
      ok = ParseNumber(value, 1, 4000, n);
      options.limits.maxWaiting = n;
    } else if (arg == "--max-peers-per-address") {
      ok = ParseNumber(value, 0, 4095, n);
      options.maxPeersPerAddress = n;
    } else if (arg == "--greeting-timeout-ms") {
      ok = ParseNumber(value, 100, 60'000, n);
      options.handshakeTimeoutMs = static_cast<std::uint32_t>(n);
      options.greetingTimeoutMs = static_cast<std::uint32_t>(n);
    } else if (arg == "--memory-budget-mb") {
      ok = ParseNumber(value, 1, 16'384, n);
      options.memoryBudgetBytes = static_cast<std::size_t>(n) << 20;
    } else if (arg == "--timeout-ms") {
      ok = ParseNumber(value, 500, 600'000, n);
      options.disconnectTimeoutMs = static_cast<std::uint32_t>(n);
    } else {
      ok = false;
    }
    if (!ok) {
      std::fprintf(stderr, "mowrace-room: bad option %s %s\n", argv[i - 1], value);
      Usage();
      return 2;
    }
  }

  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);

  room::RoomServer server(options);
  try {
    const auto port = server.Start();
    // Scripts and tests read this line to learn the port when they asked for port 0.
    std::printf("mowrace-room listening on %s:%u\n", options.host.c_str(), static_cast<unsigned>(port));
    std::fflush(stdout);
    mowrace::NotifyServiceReady();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace-room: %s\n", e.what());
    return 1;
  }

  while (stopSignal == 0) usleep(100'000);

  server.Stop();
  const auto stats = server.Stats();
  std::printf(
      "mowrace-room stopped: %llu messages in, %llu out; dropped %llu malformed, %llu oversized, "
      "%llu out of order, %llu unauthorized; %llu peers refused, %llu kicked; %llu handshakes and "
      "%llu greetings expired, %llu dropped for memory, %llu datagrams screened out; queues peaked at "
      "%llu bytes\n",
      static_cast<unsigned long long>(stats.messagesIn), static_cast<unsigned long long>(stats.messagesOut),
      static_cast<unsigned long long>(stats.malformedDropped),
      static_cast<unsigned long long>(stats.oversizedDropped),
      static_cast<unsigned long long>(stats.outOfOrderDropped),
      static_cast<unsigned long long>(stats.unauthorizedDropped),
      static_cast<unsigned long long>(stats.rejectedPeers),
      static_cast<unsigned long long>(stats.kickedPeers),
      static_cast<unsigned long long>(stats.handshakesExpired),
      static_cast<unsigned long long>(stats.greetingsExpired),
      static_cast<unsigned long long>(stats.memoryEvictions),
      static_cast<unsigned long long>(stats.datagramsScreened),
      static_cast<unsigned long long>(stats.peakQueuedBytes));
  return 0;
}
