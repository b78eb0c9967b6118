// A ranking page and a player's own rank on one course, as the record count grows. The count tree
// keeps both at a handful of index range reads, so the cost should grow with log(records) at most.

#include <benchmark/benchmark.h>

#include <map>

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

BENCHMARK(BM_RankingPage)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Repetitions(5)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlayerRank)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Repetitions(5)
    ->Complexity(benchmark::oLogN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace backend::bench
