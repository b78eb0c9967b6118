// A ranking page and a player's own rank on one course, as the record count grows. The count trees
// (over the times, and over the arrivals on each busy millisecond) keep both at a handful of index
// range reads, so the cost should grow with log(records) at most, ties included: the busiest
// millisecond holds about 660 records at ten million.

#include <benchmark/benchmark.h>

#include <map>

#include "backend/Scripts.h"
#include "backend/SqliteConnection.h"
#include "bench/backend/BenchDatabase.h"

namespace backend::bench {
namespace {

SqliteStorage& StorageFor(int64_t records) {
  static std::map<int64_t, std::unique_ptr<SqliteStorage>> open;
  auto& storage = open[records];
  if (!storage) storage = std::make_unique<SqliteStorage>(RankingDatabase(records), 1);
  return *storage;
}

// Any page of the ranking, chosen at random, as the ranking screens page through it.
void BM_RankingPage(benchmark::State& state) {
  const int64_t records = state.range(0);
  SqliteStorage& storage = StorageFor(records);
  std::mt19937_64 random(1);
  std::uniform_int_distribution<int64_t> page(0, records / Storage::kPageSize - 1);
  for (auto _ : state) {
    const RankingPage result = storage.Ranking(kTrack, page(random), 0);
    benchmark::DoNotOptimize(result.entries.data());
  }
  state.SetComplexityN(records);
}

// The asking player's own rank (user ids run 1..records), without a page.
void BM_PlayerRank(benchmark::State& state) {
  const int64_t records = state.range(0);
  SqliteStorage& storage = StorageFor(records);
  std::mt19937_64 random(2);
  std::uniform_int_distribution<int64_t> user(1, records);
  const int64_t pastTheEnd = records / Storage::kPageSize + 1;
  for (auto _ : state) {
    const RankingPage result = storage.Ranking(kTrack, pastTheEnd, user(random));
    benchmark::DoNotOptimize(result.userRank);
  }
  state.SetComplexityN(records);
}

// The own rank of the players on the course's busiest millisecond only (about 660 ties at ten million
// records, 66 at a million): with the ties counted from the tie tree it costs what any player's does.
void BM_PlayerRankAmongTies(benchmark::State& state) {
  const int64_t records = state.range(0);
  SqliteStorage& storage = StorageFor(records);
  std::vector<int64_t> tied;
  {
    SqliteConnection db(RankingDatabase(records));
    for (const auto& row : db.Query("SELECT user_id FROM records WHERE track_id = $1 AND record_ms = (SELECT "
                                    "bucket FROM rank_buckets "
                                    "WHERE track_id = $1 AND level = 0 ORDER BY n DESC LIMIT 1)",
                                    {std::string(kTrack)}))
      tied.push_back(row.Int(0));
  }
  std::mt19937_64 random(5);
  std::uniform_int_distribution<size_t> pick(0, tied.size() - 1);
  const int64_t pastTheEnd = records / Storage::kPageSize + 1;
  for (auto _ : state) {
    const RankingPage result = storage.Ranking(kTrack, pastTheEnd, tied[pick(random)]);
    benchmark::DoNotOptimize(result.userRank);
  }
  state.counters["ties"] = static_cast<double>(tied.size());
}

BENCHMARK(BM_PlayerRankAmongTies)
    ->RangeMultiplier(10)
    ->Range(10000, 10000000)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

// The whole ranking script as the server runs it for one request: form checks, both storage reads,
// the reply built and written out as text.
void BM_RankingScript(benchmark::State& state) {
  const int64_t records = state.range(0);
  SqliteStorage& storage = StorageFor(records);
  const Script script = GameScripts().at("select_ranking.json.php");
  std::mt19937_64 random(3);
  std::uniform_int_distribution<int64_t> page(0, records / Storage::kPageSize - 1);
  for (auto _ : state) {
    const Form form({{"user_id", std::to_string(page(random) + 1)},
                     {"track_id", kTrack},
                     {"page", std::to_string(page(random))}});
    benchmark::DoNotOptimize(script(form, storage).Dump());
  }
}

BENCHMARK(BM_RankingScript)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// The same among the first hundred pages, the ones players page through most: after the first pass the
// server answers them from the pages it keeps, and pays only for the asking player's rank.
void BM_RankingScriptBusyPages(benchmark::State& state) {
  SqliteStorage& storage = StorageFor(state.range(0));
  const Script script = GameScripts().at("select_ranking.json.php");
  std::mt19937_64 random(4);
  std::uniform_int_distribution<int64_t> user(1, state.range(0));
  std::uniform_int_distribution<int64_t> page(0, 99);
  for (auto _ : state) {
    const Form form({{"user_id", std::to_string(user(random))},
                     {"track_id", kTrack},
                     {"page", std::to_string(page(random))}});
    benchmark::DoNotOptimize(script(form, storage).Dump());
  }
}

BENCHMARK(BM_RankingScriptBusyPages)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Writing out one page's reply as text, which the constant-reply server pays too.
void BM_RankingReplyText(benchmark::State& state) {
  SqliteStorage& storage = StorageFor(state.range(0));
  const auto reply = GameScripts().at("select_ranking.json.php")(
      Form({{"user_id", "1"}, {"track_id", kTrack}, {"page", "0"}}), storage);
  const auto json = reply.Json();
  for (auto _ : state) benchmark::DoNotOptimize(json.dump());
}

BENCHMARK(BM_RankingReplyText)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingPage)
    ->RangeMultiplier(10)
    ->Range(10000, 10000000)
    ->Repetitions(5)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerRank)
    ->RangeMultiplier(10)
    ->Range(10000, 10000000)
    ->Repetitions(5)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace backend::bench
