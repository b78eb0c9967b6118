/*
 * Times text lookups, preference reads and writes, and the loading of the game's data. All cases
 * but the load first build a scratch profile, which opens the process-wide preference store in a
 * temporary directory and removes it at the end. The text cases also load the data manager before
 * their timed loop, so only the lookup is measured.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "engine/core/Debug.h"
#include "game/data/DataManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

namespace fs = std::filesystem;

// A scratch profile holding a store the size of a player's after a good while of play.
struct Profile {
  // The random suffix keeps runs from sharing a directory. The store must be open before the
  // setters below write to it.
  Profile() {
    dir = fs::temp_directory_path() / ("mowrace-bench-" + std::to_string(std::random_device{}()));
    platform::PlayerPrefs::Open(dir);
    for (int i = 1; i <= 40; ++i) {
      game::GamePlayerPrefs::SetFloat(game::GamePlayerPrefs::BestTrackKey(game::CourseData::TrackName(i)),
                                      60.0f + i);
      game::GamePlayerPrefs::SetInt("Mission" + std::to_string(i), 1);
    }
    game::GamePlayerPrefs::SetIntList(game::GamePlayerPrefs::PURCHASED_ATTACHMENTS_KEY, {1, 2, 3, 4, 5});
    game::GamePlayerPrefs::SetUserName("Benchmark Racer");
    game::GamePlayerPrefs::SetLanauge(platform::SystemLanguage::English);
  }
  ~Profile() {
    // Closed first, so that the store is no longer open when its directory is deleted.
    platform::PlayerPrefs::Close();
    fs::remove_all(dir);
  }
  fs::path dir;
};

void BM_Localize(benchmark::State& state) {
  Profile profile;
  // Logging goes off before the load and the loop, so log output cannot add to the timings.
  engine::Debug::setLogEnabled(false);
  game::DataManager::Instance().Load();
  game::MasterTextCollection& texts = *game::DataManager::Instance().MasterTextCollection();
  for (auto _ : state) benchmark::DoNotOptimize(texts.Localize("race_result_current_time_title"));
}
BENCHMARK(BM_Localize);

void BM_LocalizeMissingKey(benchmark::State& state) {
  Profile profile;
  engine::Debug::setLogEnabled(false);
  game::DataManager::Instance().Load();
  game::MasterTextCollection& texts = *game::DataManager::Instance().MasterTextCollection();
  for (auto _ : state) benchmark::DoNotOptimize(texts.Localize("no_such_text_key"));
}
BENCHMARK(BM_LocalizeMissingKey);

void BM_GetInt(benchmark::State& state) {
  Profile profile;
  for (auto _ : state) benchmark::DoNotOptimize(game::GamePlayerPrefs::GetCoin());
}
BENCHMARK(BM_GetInt);

// Every flushing setter rewrites and syncs the store file; screens that save several keys in a row pay
// this once per key.
void BM_SetIntFlushing(benchmark::State& state) {
  Profile profile;
  int coin = 0;
  // The value changes on each pass, so no write repeats the amount already stored.
  for (auto _ : state) game::GamePlayerPrefs::SetCoin(++coin);
}
BENCHMARK(BM_SetIntFlushing)->Unit(benchmark::kMicrosecond);

void BM_DataManagerLoad(benchmark::State& state) {
  // Passes after the first reload into the same shared instance.
  for (auto _ : state) game::DataManager::Instance().Load();
}
BENCHMARK(BM_DataManagerLoad)->Unit(benchmark::kMillisecond);

}  // namespace
