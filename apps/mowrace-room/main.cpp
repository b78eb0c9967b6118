// mowrace-room: the room service for online races as a standalone UDP daemon.

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "apps/ServiceReady.h"
#include "apps/mowrace-room/Announcer.h"
#include "apps/mowrace-room/MetricsListener.h"
#include "room/RoomServer.h"
#include "room/StatsReport.h"

namespace {

// The handler and the main loop share just this flag. A handler may portably write a volatile
// sig_atomic_t, and zero means that no stop has been asked for.
volatile std::sig_atomic_t stopSignal = 0;

// Storing the number is all that is done here, because printing or stopping the server is not
// async-signal-safe. SIGINT and SIGTERM are both nonzero, so either one ends the wait in main.
void OnSignal(int signal) {
  stopSignal = signal;
}

void Usage() {
  std::fprintf(
      stderr,
      "usage: mowrace-room [--listen HOST:PORT] [--max-rooms N] [--max-players N]\n"
      "                    [--max-room-capacity N] [--max-message-bytes N] [--timeout-ms N]\n"
      "                    [--max-waiting N] [--max-peers-per-address N] [--greeting-timeout-ms N]\n"
      "                    [--memory-budget-mb N] [--hosts N] [--log-interval-ms N]\n"
      "                    [--metrics-listen HOST:PORT]\n"
      "                    [--announce URL --announce-key-file FILE --public-address HOST[:PORT]]\n"
      "                    [--announce-interval-ms N]\n"
      "  --listen             address to bind (default 0.0.0.0:7350; port 0 picks a free one)\n"
      "  --max-rooms          rooms held at once (default 2048)\n"
      "  --max-players        connected clients (default 4000; at most 4000 per host)\n"
      "  --max-room-capacity  largest room a client may create (default 16)\n"
      "  --max-message-bytes  larger messages are dropped and count against the sender (default 4096)\n"
      "  --timeout-ms         silence after which a client is gone (default 5000)\n"
      "  --max-waiting        connections that have not greeted yet; they hold no player's place\n"
      "                       (default 1024)\n"
      "  --max-peers-per-address  connections from one IP address, handshakes included; 0 for no\n"
      "                       limit (default 16)\n"
      "  --greeting-timeout-ms  time to finish the handshake, and again to greet (default 5000)\n"
      "  --memory-budget-mb   what all clients together may leave waiting in the server's queues;\n"
      "                       past it the heaviest connections are dropped (default 64)\n"
      "  --hosts              ENet hosts, each on its own thread, on PORT, PORT+1, ...; clients connect\n"
      "                       to PORT and are sent on to one of them (default 1)\n"
      "  --log-interval-ms    how often a line of rooms, players and drops is logged (default 60000)\n"
      "  --metrics-listen     serve GET /metrics (Prometheus text) on this address; off by default\n"
      "  --announce           the game server's script address (http://HOST:PORT/api): announce this\n"
      "                       service there, with its players and capacity, so players are sent to it\n"
      "  --announce-key-file  file holding the announce key the game server was given (otherwise\n"
      "                       MOWRACE_ANNOUNCE_KEY); not the game's access key\n"
      "  --public-address     where players reach this service; without a port, the bound one\n"
      "  --announce-interval-ms  how often to announce (default 1000)\n");
}

// Succeeds only if the whole text is one number from min to max, both included; otherwise `out`
// keeps its old value. "12x" fails because parsing stops at the x, and "" fails because `end`
// never moves. "-1" wraps round to the largest unsigned long, which the upper bound turns away.
bool ParseNumber(const char* text, unsigned long min, unsigned long max, unsigned long& out) {
  char* end = nullptr;
  // strtoul sets errno on overflow but does not clear it on success, so a stale value would reject
  // a good number.
  errno = 0;
  const unsigned long value = std::strtoul(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

bool ParseListen(std::string_view text, std::string& host, std::uint16_t& port) {
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  unsigned long number = 0;
  const std::string portText(text.substr(colon + 1));
  if (!ParseNumber(portText.c_str(), 0, 65535, number)) return false;
  host = std::string(text.substr(0, colon));
  port = static_cast<std::uint16_t>(number);
  return !host.empty();
}

// "2027-01-04T02:15:00Z": log lines carry UTC, whatever the machine's zone.
std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::optional<std::string> ReadKey(const char* file) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  std::string key = text.str();
  while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
  if (key.empty()) return std::nullopt;
  return key;
}

}  // namespace

int main(int argc, char** argv) {
  room::RoomServerOptions options;
  options.host = "0.0.0.0";
  options.port = 7350;
  options.limits.maxPlayers = 4000;
  unsigned long logIntervalMs = 60'000;
  std::string metricsHost;
  std::uint16_t metricsPort = 0;
  Announcer::Settings announce;
  std::string publicHost;
  std::uint16_t publicPort = 0;
  unsigned long announceIntervalMs = 1000;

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
    if (arg == "--announce") {
      announce.baseUrl = value;
    } else if (arg == "--announce-key-file") {
      const auto key = ReadKey(value);
      ok = key.has_value();
      if (ok) announce.key = *key;
    } else if (arg == "--public-address") {
      const std::string_view text = value;
      ok = !text.empty() &&
           (text.find(':') == std::string_view::npos ? (publicHost = text, true)
                                                     : ParseListen(text, publicHost, publicPort));
    } else if (arg == "--announce-interval-ms") {
      ok = ParseNumber(value, 100, 60'000, announceIntervalMs);
    } else if (arg == "--listen") {
      ok = ParseListen(value, options.host, options.port);
    } else if (arg == "--metrics-listen") {
      ok = ParseListen(value, metricsHost, metricsPort);
    } else if (arg == "--log-interval-ms") {
      ok = ParseNumber(value, 100, 86'400'000, logIntervalMs);
    } else if (arg == "--max-rooms") {
      ok = ParseNumber(value, 1, 1'000'000, n);
      options.limits.maxRooms = n;
    } else if (arg == "--max-players") {
      // ENet addresses at most 4095 peers per host, a few of which stay free to refuse others;
      // checked against the number of hosts below.
      ok = ParseNumber(value, 1, 4000 * 16, n);
      options.limits.maxPlayers = n;
    } else if (arg == "--hosts") {
      ok = ParseNumber(value, 1, 16, n);
      options.hosts = n;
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

  if (options.limits.maxPlayers > 4000 * options.hosts) {
    std::fprintf(stderr,
                 "mowrace-room: --max-players %zu needs --hosts %zu or more (4000 players per host)\n",
                 options.limits.maxPlayers, (options.limits.maxPlayers + 3999) / 4000);
    return 2;
  }

  if (!announce.baseUrl.empty()) {
    if (announce.key.empty())
      if (const char* key = std::getenv("MOWRACE_ANNOUNCE_KEY"); key && *key) announce.key = key;
    if (announce.key.empty() || publicHost.empty()) {
      std::fprintf(stderr,
                   "mowrace-room: --announce needs --announce-key-file (or MOWRACE_ANNOUNCE_KEY) "
                   "and --public-address\n");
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
    if (options.hosts > 1) {
      std::string ports;
      for (const auto p : server.Ports()) ports += (ports.empty() ? "" : ",") + std::to_string(p);
      std::printf("mowrace-room hosts on ports %s\n", ports.c_str());
    }
    std::fflush(stdout);
    NotifyServiceManager("READY=1");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mowrace-room: %s\n", e.what());
    return 1;
  }

  MetricsListener metrics([&server] { return server.Stats(); });
  if (!metricsHost.empty()) {
    try {
      const auto port = metrics.Start(metricsHost, metricsPort);
      std::printf("mowrace-room metrics on %s:%u\n", metricsHost.c_str(), static_cast<unsigned>(port));
      std::fflush(stdout);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mowrace-room: %s\n", e.what());
      server.Stop();
      return 1;
    }
  }

  std::optional<Announcer> announcer;
  if (!announce.baseUrl.empty()) {
    const std::uint16_t port = publicPort != 0 ? publicPort : server.Ports().front();
    announce.publicAddress = publicHost + ":" + std::to_string(port);
    announce.capacity = options.limits.maxPlayers;
    announce.interval = std::chrono::milliseconds(announceIntervalMs);
    try {
      announcer.emplace(
          announce, [&server] { return server.Stats(); },
          [](const std::string& line) {
            std::printf("mowrace-room %s: %s\n", UtcNow().c_str(), line.c_str());
            std::fflush(stdout);
          });
    } catch (const std::exception& e) {
      std::fprintf(stderr, "mowrace-room: %s\n", e.what());
      server.Stop();
      return 2;
    }
    announcer->Start();
    std::printf("mowrace-room announcing %s to %s\n", announce.publicAddress.c_str(),
                announce.baseUrl.c_str());
    std::fflush(stdout);
  }

  using Clock = std::chrono::steady_clock;
  const auto interval = std::chrono::milliseconds(logIntervalMs);
  auto nextLog = Clock::now() + interval;
  while (stopSignal == 0) {
    usleep(std::min<unsigned long>(100'000, logIntervalMs * 1000));
    if (Clock::now() < nextLog) continue;
    nextLog += interval;
    std::printf("mowrace-room status %s: %s\n", UtcNow().c_str(), room::StatusLine(server.Stats()).c_str());
    std::fflush(stdout);
  }

  if (announcer) announcer->Stop();
  metrics.Stop();

  server.Stop();
  const auto stats = server.Stats();
  std::printf(
      "mowrace-room stopped: %llu messages in, %llu out; dropped %llu malformed, %llu oversized, "
      "%llu out of order, %llu unauthorized; %llu peers refused, %llu kicked; %llu handshakes and "
      "%llu greetings expired, %llu dropped for memory, %llu datagrams screened out; %llu cookies issued, "
      "%llu connects refused at the door; queues peaked at %llu bytes\n",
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
      static_cast<unsigned long long>(stats.cookiesIssued),
      static_cast<unsigned long long>(stats.handshakesRefused),
      static_cast<unsigned long long>(stats.peakQueuedBytes));
  return 0;
}
