// Requests per second and tail latency of the ranking script under concurrent keep-alive load from
// loopback clients, next to the same server answering a constant, already written reply of the same
// size (the HTTP layer's ceiling for that reply) and next to its health check: the ratios say how
// much of that ceiling the ranking itself costs. Run at 1, 2, 4 and 8 server
// threads with four times as many client connections as threads.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "bench/backend/BenchDatabase.h"

namespace backend::bench {
namespace {

constexpr auto kDuration = std::chrono::seconds(3);
const std::string kRankingScript = "select_ranking.json.php";

struct Load {
  double rps = 0;
  double p50Ms = 0;
  double p99Ms = 0;
  double maxMs = 0;
};

// Each client keeps one connection open and asks for random pages as fast as answers come.
Load RunLoad(int port, int64_t pages, int connections, bool health = false) {
  std::atomic<bool> failed{false};
  std::mutex mutex;
  std::vector<double> latencies;
  const auto until = std::chrono::steady_clock::now() + kDuration;
  std::vector<std::thread> clients;
  for (int c = 0; c < connections; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as the game's libcurl channel does
      client.set_read_timeout(30);
      std::mt19937_64 random(static_cast<uint64_t>(c));
      std::uniform_int_distribution<int64_t> page(0, pages - 1);
      std::vector<double> mine;
      while (std::chrono::steady_clock::now() < until) {
        const std::string body = "api=" + std::string(ApiKey::kDefault) +
                                 "&user_id=" + std::to_string(page(random) + 1) + "&track_id=" + kTrack +
                                 "&page=" + std::to_string(page(random));
        const auto start = std::chrono::steady_clock::now();
        const auto result = health ? client.Get("/healthz")
                                   : client.Post(("/api/" + kRankingScript).c_str(), body,
                                                 "application/x-www-form-urlencoded");
        if (!result || result->status != 200) {
          failed = true;
          return;
        }
        mine.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      }
      std::lock_guard lock(mutex);
      latencies.insert(latencies.end(), mine.begin(), mine.end());
    });
  }
  for (auto& client : clients) client.join();
  if (failed || latencies.empty()) return {};
  std::sort(latencies.begin(), latencies.end());
  Load load;
  load.rps = static_cast<double>(latencies.size()) / std::chrono::duration<double>(kDuration).count();
  load.p50Ms = latencies[latencies.size() / 2];
  load.p99Ms = latencies[latencies.size() * 99 / 100];
  load.maxMs = latencies.back();
  return load;
}

void BM_RankingScriptVersusConstantReply(benchmark::State& state) {
  const int64_t records = state.range(0);
  const int threads = static_cast<int>(state.range(1));
  const int connections = threads * 4;
  auto storage = std::make_shared<SqliteStorage>(RankingDatabase(records), static_cast<size_t>(threads));

  ServerConfig config;
  config.threads = threads;
  EmbeddedServer ranking(config, storage);
  const int rankingPort = ranking.Start();

  // The constant server goes through the same key check, form parsing and reply writing.
  const auto page = GameScripts().at(kRankingScript)(
      Form({{"user_id", "1"}, {"track_id", kTrack}, {"page", "0"}}), *storage);
  ScriptTable constant{{kRankingScript, [page](const Form&, Storage&) { return page; }}};
  EmbeddedServer ceiling(config, storage, constant);
  const int ceilingPort = ceiling.Start();

  Load rankingLoad, ceilingLoad, healthLoad;
  for (auto _ : state) {
    ceilingLoad = RunLoad(ceilingPort, records / Storage::kPageSize, connections);
    healthLoad = RunLoad(rankingPort, records / Storage::kPageSize, connections, /*health=*/true);
    rankingLoad = RunLoad(rankingPort, records / Storage::kPageSize, connections);
  }
  state.counters["ranking_rps"] = rankingLoad.rps;
  state.counters["constant_rps"] = ceilingLoad.rps;
  state.counters["ratio"] = ceilingLoad.rps > 0 ? rankingLoad.rps / ceilingLoad.rps : 0.0;
  // The same server's health check (one database round trip, a 15-byte reply) as the ceiling instead.
  state.counters["healthz_rps"] = healthLoad.rps;
  state.counters["ratio_to_healthz"] = healthLoad.rps > 0 ? rankingLoad.rps / healthLoad.rps : 0.0;
  state.counters["ranking_p50_ms"] = rankingLoad.p50Ms;
  state.counters["ranking_p99_ms"] = rankingLoad.p99Ms;
  state.counters["ranking_max_ms"] = rankingLoad.maxMs;
  state.counters["constant_p99_ms"] = ceilingLoad.p99Ms;
}

BENCHMARK(BM_RankingScriptVersusConstantReply)
    ->ArgNames({"records", "threads"})
    ->Args({1000000, 1})
    ->Args({1000000, 2})
    ->Args({1000000, 4})
    ->Args({1000000, 8})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench
