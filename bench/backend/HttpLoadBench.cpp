// Requests per second of the ranking script under concurrent keep-alive load from loopback clients,
// next to the same server answering a constant reply of the same size: the ratio says how much of
// the HTTP layer's ceiling the ranking itself costs.

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "bench/backend/BenchDatabase.h"

namespace backend::bench {
namespace {

constexpr int kClients = 8;
constexpr auto kDuration = std::chrono::seconds(3);
const std::string kRankingScript = "select_ranking.json.php";

// Each client keeps one connection open and asks for random pages as fast as answers come.
double RequestsPerSecond(int port, int64_t pages) {
  std::atomic<int64_t> answered{0};
  std::atomic<bool> failed{false};
  const auto until = std::chrono::steady_clock::now() + kDuration;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      httplib::Client client("127.0.0.1", port);
      client.set_keep_alive(true);
      client.set_tcp_nodelay(true);  // as the game's libcurl channel does
      std::mt19937_64 random(static_cast<uint64_t>(c));
      std::uniform_int_distribution<int64_t> page(0, pages - 1);
      while (std::chrono::steady_clock::now() < until) {
        const std::string body = "api=" + std::string(ApiKey::kDefault) +
                                 "&user_id=" + std::to_string(page(random) + 1) + "&track_id=" + kTrack +
                                 "&page=" + std::to_string(page(random));
        const auto result =
            client.Post(("/api/" + kRankingScript).c_str(), body, "application/x-www-form-urlencoded");
        if (!result || result->status != 200) {
          failed = true;
          return;
        }
        ++answered;
      }
    });
  }
  for (auto& client : clients) client.join();
  if (failed) return 0.0;
  return static_cast<double>(answered) / std::chrono::duration<double>(kDuration).count();
}

void BM_RankingScriptVersusConstantReply(benchmark::State& state) {
  const int64_t records = state.range(0);
  auto storage = std::make_shared<SqliteStorage>(RankingDatabase(records), 8);

  ServerConfig config;
  EmbeddedServer ranking(config, storage);
  const int rankingPort = ranking.Start();

  // The constant server goes through the same key check, form parsing and reply writing.
  const auto page = GameScripts().at(kRankingScript)(
      Form({{"user_id", "1"}, {"track_id", kTrack}, {"page", "0"}}), *storage);
  ScriptTable constant{{kRankingScript, [page](const Form&, Storage&) { return page; }}};
  EmbeddedServer ceiling(config, storage, constant);
  const int ceilingPort = ceiling.Start();

  double rankingRate = 0, ceilingRate = 0;
  for (auto _ : state) {
    ceilingRate = RequestsPerSecond(ceilingPort, records / Storage::kPageSize);
    rankingRate = RequestsPerSecond(rankingPort, records / Storage::kPageSize);
  }
  state.counters["ranking_rps"] = rankingRate;
  state.counters["constant_rps"] = ceilingRate;
  state.counters["ratio"] = ceilingRate > 0 ? rankingRate / ceilingRate : 0.0;
}

BENCHMARK(BM_RankingScriptVersusConstantReply)
    ->Arg(1000000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace
}  // namespace backend::bench
