#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace backend {

// What the server has answered since it started, for a Prometheus scraper (GET /metrics):
//
//   mowrace_http_requests_total{script="insert_record.json.php",status="200"} 12
//   mowrace_http_request_duration_seconds_bucket{script="…",le="0.005"} 9   (…_sum, …_count)
//   mowrace_database_errors_total 0
//   mowrace_http_open_connections 3
//
// `script` is one of the game's script names, "healthz", "share", "metrics", or "other" for anything
// else, so a client cannot grow the label set by asking for made-up paths.
class ServerMetrics {
 public:
  // Upper bounds of the latency buckets, in seconds.
  static constexpr std::array<double, 12> kBuckets{0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                   0.1,   0.25,   0.5,   1.0,  2.5,   10.0};

  void CountRequest(std::string_view script, int status, std::chrono::microseconds duration);
  void CountDatabaseError();

  // The text exposition format, version 0.0.4.
  std::string Text(size_t openConnections) const;

 private:
  struct Latency {
    std::array<uint64_t, kBuckets.size()> below{};  // not cumulative; summed when written
    uint64_t count = 0;
    double sumSeconds = 0;
  };

  mutable std::mutex mutex_;
  std::map<std::pair<std::string, int>, uint64_t> requests_;
  std::map<std::string, Latency> latency_;
  uint64_t databaseErrors_ = 0;
};

}  // namespace backend
