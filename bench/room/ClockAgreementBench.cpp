// How closely two clients on one machine agree on the service clock once synchronised.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "room/RoomClient.h"
#include "room/RoomServer.h"

namespace {

void BM_ClockAgreement(benchmark::State& state) {
  room::RoomServer server;
  const auto port = server.Start();
  double worstMs = 0, sumMs = 0;
  int rounds = 0;
  for (auto _ : state) {
    room::RoomClient a, b;
    int synced = 0;
    for (auto* c : {&a, &b}) {
      c->Callbacks().onClockSynced = [&synced](double) { ++synced; };
      room::ConnectSettings s;
      s.port = port;
      s.appVersion = "0.1";
      c->Connect(s);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (synced < 2 && std::chrono::steady_clock::now() < deadline) {
      a.Service();
      b.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double gapMs = std::abs(a.ServerTime() - b.ServerTime()) * 1000.0;
    worstMs = std::max(worstMs, gapMs);
    sumMs += gapMs;
    ++rounds;
  }
  state.counters["mean_gap_ms"] = sumMs / rounds;
  state.counters["worst_gap_ms"] = worstMs;
}

BENCHMARK(BM_ClockAgreement)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
