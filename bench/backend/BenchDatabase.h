#pragma once

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "backend/SqliteStorage.h"

namespace backend::bench {

inline constexpr const char* kTrack = "0001";

// Where built benchmark databases are kept between runs: the build folder's bench-data (the backend
// benchmarks are compiled with it), else the temp folder.
inline std::filesystem::path BenchDataFolder() {
#ifdef MOWRACE_BENCH_DATA_DIR
  const std::filesystem::path folder = MOWRACE_BENCH_DATA_DIR;
#else
  const std::filesystem::path folder = std::filesystem::temp_directory_path();
#endif
  std::filesystem::create_directories(folder);
  return folder;
}

// A SQLite ranking with `records` runs on one course, built once per schema version and kept (the
// ten-million-record file takes a few minutes; reading it is what is measured). It is built in one
// transaction of prepared inserts, under a temporary name until it is complete, so a build cut short
// is never taken for a finished one.
inline std::filesystem::path RankingDatabase(int64_t records) {
  const std::string name = "mowrace-bench-ranking-v" + std::to_string(SqlStorage::kSchemaVersion) + "-" +
                           std::to_string(records) + ".sqlite";
  const auto file = BenchDataFolder() / name;
  if (std::filesystem::exists(file)) return file;
  const auto building = BenchDataFolder() / (name + ".building");
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(building.string() + suffix);
  {
    SqliteStorage storage(building, 1);
    // Times clustered around a minute the way a popular course's would be, with plenty of ties (about
    // 660 on the busiest millisecond at ten million records).
    std::mt19937_64 random(42);
    std::normal_distribution<double> time(65000.0, 6000.0);
    const std::string tuning = R"({"speed":1,"steering":3,"accel":0})";
    storage.ImportRuns(kTrack, records, [&](int64_t i) {
      return ImportedRun{"player" + std::to_string(i),
                         std::max<int64_t>(20000, static_cast<int64_t>(time(random))), i % 500, tuning};
    });
  }
  // Closing the last connection checkpointed the log into the file; whatever is left moves with it.
  for (const char* suffix : {"-wal", "-shm", ""}) {
    if (std::filesystem::exists(building.string() + suffix))
      std::filesystem::rename(building.string() + suffix, file.string() + suffix);
  }
  return file;
}

}  // namespace backend::bench
