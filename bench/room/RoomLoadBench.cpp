// Streaming load on one room server: every room holds two clients, each sending its mower's
// state 30 times a second, as in a race. Reports the service threads' CPU per 1,000 messages
// (in plus out) and the send-to-receive latency through the server.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/room/LoadPlayers.h"
#include "room/RoomClient.h"
#include "room/RoomServer.h"

namespace {

using Clock = std::chrono::steady_clock;

const Clock::time_point kEpoch = Clock::now();

std::uint32_t MicrosSinceEpoch() {
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kEpoch).count());
}

// The send time rides in the stream as two exactly representable 16-bit halves.
std::vector<float> Stamp() {
  const auto us = MicrosSinceEpoch();
  return {static_cast<float>(us >> 16), static_cast<float>(us & 0xFFFF), 0.0f};
}

std::uint32_t Unstamp(const std::vector<float>& v) {
  return (static_cast<std::uint32_t>(v[0]) << 16) | static_cast<std::uint32_t>(v[1]);
}

struct LoadClient {
  room::RoomClient client;
  std::vector<std::uint32_t> latenciesUs;
  bool measuring = false;
};

void ServiceAll(std::vector<std::unique_ptr<LoadClient>>& clients, const std::function<bool()>& done,
                double seconds) {
  const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
  while (!done() && Clock::now() < deadline) {
    for (auto& c : clients) c->client.Service();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// Load players poll on a fixed tick rather than flat out, a group of them per thread on one
// socket. The tick only adds to the load players' own latency (latency_p50/p99); the probe pair
// measures what the service adds.
constexpr auto kLoadTick = std::chrono::milliseconds(2);
constexpr int kClientsPerThread = 625;
constexpr int kMaxLoadThreads = 16;
constexpr double kStreamRate = 30;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// On a machine shared with other work the service threads wait for a core behind it, and the
// relay latency measures the machine more than the service. MOWRACE_BENCH_SERVICE_NICE=-10
// (as root) lifts the service threads and the probe above the rest, as on a machine that runs
// only the service; the load players stay at the normal priority.
// MOWRACE_BENCH_SERVICE_RT=1 goes further and runs them in the real-time class (SCHED_FIFO), so
// that no other work on the machine delays them at all.
int ServiceNice() {
  const char* text = std::getenv("MOWRACE_BENCH_SERVICE_NICE");
  return text ? std::atoi(text) : 0;
}

bool ServiceRealTime() {
  const char* text = std::getenv("MOWRACE_BENCH_SERVICE_RT");
  return text && std::string(text) == "1";
}

void Raise(int tid, int nice) {
  if (ServiceRealTime()) {
    sched_param param{};
    param.sched_priority = 10;
    sched_setscheduler(tid, SCHED_FIFO, &param);
  } else if (nice != 0) {
    setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
  }
}

void RaiseServiceThreads(int nice) {
  if (nice == 0 && !ServiceRealTime()) return;
  DIR* tasks = opendir("/proc/self/task");
  if (!tasks) return;
  while (const dirent* entry = readdir(tasks)) {
    const std::string tid = entry->d_name;
    if (tid == "." || tid == "..") continue;
    std::ifstream comm("/proc/self/task/" + tid + "/comm");
    std::string name;
    std::getline(comm, name);
    if (name == "room-server") Raise(std::stoi(tid), nice);
  }
  closedir(tasks);
}

// Range 0: rooms; range 1: ENet hosts of the one service in the process, each on its own thread
// and port. Every client connects to the service's one port and is sent on to a host by its
// handshake cookie; a room's two clients always share a host.
void BM_StreamLoad(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  const int hosts = std::max<int>(1, static_cast<int>(state.range(1)));
  const int threads = std::clamp(rooms * 2 / kClientsPerThread, 1, kMaxLoadThreads);
  // Load clients: every client but the first pair, spread over the worker threads.
  room::RoomServerOptions options;
  options.hosts = static_cast<std::size_t>(hosts);
  options.limits.maxPlayers = static_cast<std::size_t>(rooms) * 2 + 8;
  options.limits.maxRooms = static_cast<std::size_t>(rooms) + 8;
  // Every load client comes from 127.0.0.1 and they all connect at once.
  options.limits.maxWaiting = options.limits.maxPlayers;
  options.maxPeersPerAddress = 0;
  options.memoryBudgetBytes = std::size_t{1} << 30;
  // Thousands of clients connecting in the same instant on a shared machine: the deadlines are for
  // floods, not for measuring capacity.
  options.handshakeTimeoutMs = options.greetingTimeoutMs = 30'000;
  room::RoomServer server(options);
  const std::uint16_t port = server.Start();
  const int serviceNice = ServiceNice();
  RaiseServiceThreads(serviceNice);
  auto total = [&] {
    std::vector<double> cpu;
    for (std::size_t h = 0; h < static_cast<std::size_t>(hosts); ++h)
      cpu.push_back(server.HostStats(h).cpuSeconds);
    return std::pair{server.Stats(), cpu};
  };

  // The probe pair first, with the real client library: it meets on the first host and is
  // serviced in a tight loop of its own, so its latency is what the loaded service adds rather
  // than how often the load players poll.
  std::vector<std::unique_ptr<LoadClient>> probe;
  for (int i = 0; i < 2; ++i) {
    auto c = std::make_unique<LoadClient>();
    room::ConnectSettings settings;
    settings.port = port;
    settings.appVersion = "0.1";
    settings.playerName = "probe" + std::to_string(i);
    c->client.Connect(settings);
    auto* raw = c.get();
    c->client.Callbacks().onStream = [raw](const room::StreamUpdate& u) {
      if (raw->measuring) raw->latenciesUs.push_back(MicrosSinceEpoch() - Unstamp(u.values));
    };
    probe.push_back(std::move(c));
  }
  using S = room::RoomClient::State;
  ServiceAll(
      probe,
      [&] {
        return probe[0]->client.GetState() == S::ConnectedMaster &&
               probe[1]->client.GetState() == S::ConnectedMaster;
      },
      30);
  probe[0]->client.CreateRoom({"", 2, {}, true, true});
  ServiceAll(
      probe, [&] { return probe[0]->client.InRoom(); }, 30);
  probe[1]->client.JoinRandomRoom();
  ServiceAll(
      probe, [&] { return probe[1]->client.InRoom(); }, 30);

  // Every other room's players, a group per worker thread, each group on one socket.
  std::vector<std::unique_ptr<room::bench::LoadPlayers>> groups;
  std::vector<std::vector<std::uint32_t>> groupLatencies(static_cast<std::size_t>(threads));
  std::atomic<bool> measuring{false};
  const int loadRooms = rooms - 1;
  for (int t = 0; t < threads; ++t) {
    const int groupRooms = loadRooms / threads + (t < loadRooms % threads ? 1 : 0);
    auto* latencies = &groupLatencies[static_cast<std::size_t>(t)];
    groups.push_back(std::make_unique<room::bench::LoadPlayers>(
        port, groupRooms * 2, Stamp, [latencies, &measuring](const std::vector<float>& v) {
          if (measuring.load(std::memory_order_relaxed))
            latencies->push_back(MicrosSinceEpoch() - Unstamp(v));
        }));
  }
  using Stage = room::bench::LoadPlayers::Stage;
  auto pumpGroupsUntil = [&](const std::function<bool()>& done, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!done() && Clock::now() < deadline) {
      for (auto& g : groups) g->Pump();
      for (auto& c : probe) c->client.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  };
  auto reached = [&](Stage stage, int parity) {
    std::size_t n = 0;
    for (auto& g : groups) n += g->Reached(stage, parity);
    return n;
  };
  const std::size_t loadPlayers = static_cast<std::size_t>(loadRooms) * 2;
  pumpGroupsUntil([&] { return reached(Stage::Greeted, 2) == loadPlayers; }, 60);
  // Even players open the rooms, then odd ones fill them: the service hands each an open room.
  for (auto& g : groups) g->OpenRooms();
  pumpGroupsUntil([&] { return reached(Stage::InRoom, 0) == loadPlayers / 2; }, 60);
  for (auto& g : groups) g->JoinRooms();
  pumpGroupsUntil([&] { return reached(Stage::InRoom, 2) == loadPlayers; }, 60);
  if (reached(Stage::InRoom, 2) != loadPlayers || !probe[1]->client.InRoom()) {
    const auto stats = total().first;
    state.SkipWithError(("only " + std::to_string(reached(Stage::InRoom, 2)) + " of " +
                         std::to_string(loadPlayers) + " load players reached a room (" +
                         std::to_string(reached(Stage::Greeted, 2)) + " greeted); the service holds " +
                         std::to_string(stats.peers) + " players, " + std::to_string(stats.rooms) + " rooms")
                            .c_str());
    return;
  }
  for (auto& c : probe) {
    const auto id = c->client.Instantiate("Machines/LawnMower");
    c->client.SetStreamWriter(id, Stamp);
  }
  for (auto& g : groups) g->StartStreams(kStreamRate);
  pumpGroupsUntil([] { return false; }, 1.0);  // objects announced, streams flowing

  constexpr double kSeconds = 5.0;
  for (auto _ : state) {
    measuring = true;
    for (auto& c : probe) c->measuring = true;
    const auto [before, cpuBefore] = total();
    const double processCpuBefore = ProcessCpuSeconds();
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
      workers.emplace_back([&, t] {
        auto& group = *groups[static_cast<std::size_t>(t)];
        const auto deadline = Clock::now() + std::chrono::duration<double>(kSeconds);
        for (auto tick = Clock::now(); tick < deadline; tick += kLoadTick) {
          group.Pump();
          std::this_thread::sleep_until(tick + kLoadTick);
        }
      });
    }
    workers.emplace_back([&] {
      Raise(gettid(), serviceNice);
      const auto deadline = Clock::now() + std::chrono::duration<double>(kSeconds);
      while (Clock::now() < deadline) {
        probe[0]->client.Service();
        probe[1]->client.Service();
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
    for (auto& w : workers) w.join();
    measuring = false;
    for (auto& c : probe) c->measuring = false;
    const auto [after, cpuAfter] = total();
    const double processCpu = ProcessCpuSeconds() - processCpuBefore;

    const double messages = static_cast<double>((after.messagesIn - before.messagesIn) +
                                                (after.messagesOut - before.messagesOut));
    std::vector<std::uint32_t> all, probeLatencies;
    for (auto& g : groupLatencies) all.insert(all.end(), g.begin(), g.end());
    for (auto& c : probe)
      probeLatencies.insert(probeLatencies.end(), c->latenciesUs.begin(), c->latenciesUs.end());
    std::sort(all.begin(), all.end());
    std::sort(probeLatencies.begin(), probeLatencies.end());
    auto pctOf = [](const std::vector<std::uint32_t>& v, double p) {
      return v.empty() ? 0.0 : v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))] / 1000.0;
    };
    state.counters["probe_latency_p50_ms"] = pctOf(probeLatencies, 0.5);
    state.counters["probe_latency_p99_ms"] = pctOf(probeLatencies, 0.99);
    // Every update goes in once and out to the one other member.
    const double nominal = rooms * 2 * kStreamRate * 2;
    state.counters["msgs_per_s"] = messages / kSeconds;
    state.counters["share_of_nominal_rate"] = messages / kSeconds / nominal;
    state.counters["server_cpu_ms_per_1k_msgs"] =
        messages > 0 ? (after.cpuSeconds - before.cpuSeconds) * 1e6 / messages : 0;
    state.counters["server_core_share"] = (after.cpuSeconds - before.cpuSeconds) / kSeconds;
    // What the load players and the probe took besides.
    state.counters["load_core_share"] = (processCpu - (after.cpuSeconds - before.cpuSeconds)) / kSeconds;
    state.counters["service_nice"] = serviceNice;
    state.counters["service_realtime"] = ServiceRealTime() ? 1 : 0;
    double busiest = 0;
    for (std::size_t h = 0; h < cpuAfter.size(); ++h) busiest = std::max(busiest, cpuAfter[h] - cpuBefore[h]);
    state.counters["busiest_server_core_share"] = busiest / kSeconds;
    state.counters["latency_p50_ms"] = pctOf(all, 0.5);
    state.counters["latency_p99_ms"] = pctOf(all, 0.99);
    state.counters["updates_received"] = static_cast<double>(all.size() + probeLatencies.size());
    state.counters["dropped_out_of_order"] = static_cast<double>(after.outOfOrderDropped);
  }
  for (auto& c : probe) c->client.Disconnect();
  ServiceAll(
      probe,
      [&] {
        return probe[0]->client.GetState() == S::Disconnected &&
               probe[1]->client.GetState() == S::Disconnected;
      },
      5);
}

// Rooms until the probe's p99 passes 2 ms: run with --benchmark_filter and read the counters.
BENCHMARK(BM_StreamLoad)
    ->ArgNames({"rooms", "hosts"})
    ->Args({1, 1})
    ->Args({250, 1})
    ->Args({500, 1})
    ->Args({1000, 1})
    ->Args({1500, 1})
    ->Args({2000, 1})
    ->Args({1000, 4})
    ->Args({1500, 4})
    ->Args({2000, 4})
    // Past one ENet host's 4,095 peers: only several hosts can hold these.
    ->Args({3000, 4})
    ->Args({4000, 4})
    ->Args({5000, 4})
    ->Args({5000, 6})
    ->Args({5000, 8})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

}  // namespace
