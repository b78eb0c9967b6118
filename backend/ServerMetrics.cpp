#include "backend/ServerMetrics.h"

#include <fmt/format.h>

namespace backend {

void ServerMetrics::CountRequest(std::string_view script, int status, std::chrono::microseconds duration) {
  const double seconds = static_cast<double>(duration.count()) / 1e6;
  std::lock_guard lock(mutex_);
  ++requests_[{std::string(script), status}];
  Latency& latency = latency_[std::string(script)];
  for (size_t i = 0; i < kBuckets.size(); ++i) {
    if (seconds <= kBuckets[i]) {
      ++latency.below[i];
      break;
    }
  }
  ++latency.count;
  latency.sumSeconds += seconds;
}

void ServerMetrics::CountDatabaseError() {
  std::lock_guard lock(mutex_);
  ++databaseErrors_;
}

std::string ServerMetrics::Text(size_t openConnections) const {
  std::lock_guard lock(mutex_);
  std::string out;
  out += "# HELP mowrace_http_requests_total Requests answered, by script and HTTP status.\n";
  out += "# TYPE mowrace_http_requests_total counter\n";
  for (const auto& [key, count] : requests_)
    out += fmt::format("mowrace_http_requests_total{{script=\"{}\",status=\"{}\"}} {}\n", key.first,
                       key.second, count);
  out +=
      "# HELP mowrace_http_request_duration_seconds Time from a request's first byte to its reply written.\n";
  out += "# TYPE mowrace_http_request_duration_seconds histogram\n";
  for (const auto& [script, latency] : latency_) {
    uint64_t cumulative = 0;
    for (size_t i = 0; i < kBuckets.size(); ++i) {
      cumulative += latency.below[i];
      out += fmt::format("mowrace_http_request_duration_seconds_bucket{{script=\"{}\",le=\"{}\"}} {}\n",
                         script, kBuckets[i], cumulative);
    }
    out += fmt::format("mowrace_http_request_duration_seconds_bucket{{script=\"{}\",le=\"+Inf\"}} {}\n",
                       script, latency.count);
    out += fmt::format("mowrace_http_request_duration_seconds_sum{{script=\"{}\"}} {:.6f}\n", script,
                       latency.sumSeconds);
    out += fmt::format("mowrace_http_request_duration_seconds_count{{script=\"{}\"}} {}\n", script,
                       latency.count);
  }
  out += "# HELP mowrace_database_errors_total Requests that failed in the database.\n";
  out += "# TYPE mowrace_database_errors_total counter\n";
  out += fmt::format("mowrace_database_errors_total {}\n", databaseErrors_);
  out += "# HELP mowrace_http_open_connections Client connections open now.\n";
  out += "# TYPE mowrace_http_open_connections gauge\n";
  out += fmt::format("mowrace_http_open_connections {}\n", openConnections);
  return out;
}

}  // namespace backend
