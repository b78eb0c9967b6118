#pragma once

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "backend/SqliteStorage.h"

namespace backend::bench {

inline constexpr const char* kTrack = "0001";

// A SQLite ranking with `records` runs on one course, built once and kept in the temp folder
// (building the million-record file takes a while; reading it is what is measured).
inline std::filesystem::path RankingDatabase(int64_t records) {
  const auto file = std::filesystem::temp_directory_path() /
                    ("mowrace-bench-ranking-v" + std::to_string(SqlStorage::kSchemaVersion) + "-" +
                     std::to_string(records) + ".sqlite");
  if (std::filesystem::exists(file)) {
    SqliteStorage storage(file, 1);
    if (storage.Ranking(kTrack, 0, 0).total == records) return file;
  }
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix);
  SqliteStorage storage(file, 1);
  // Times clustered around a minute the way a popular course's would be, with plenty of ties.
  std::mt19937_64 random(42);
  std::normal_distribution<double> time(65000.0, 6000.0);
  std::vector<ImportedRun> runs;
  const int64_t batch = 100000;
  for (int64_t done = 0; done < records; done += batch) {
    runs.clear();
    for (int64_t i = done; i < std::min(records, done + batch); ++i) {
      runs.push_back({"player" + std::to_string(i),
                      std::max<int64_t>(20000, static_cast<int64_t>(time(random))),
                      static_cast<int64_t>(i % 500), R"({"speed":1,"steering":3,"accel":0})"});
    }
    storage.ImportRuns(kTrack, runs);
  }
  return file;
}

}  // namespace backend::bench
