#include "backend/AccessLog.h"

#include <fmt/format.h>

#include <ctime>

namespace backend {

std::string UtcTimestamp(std::chrono::system_clock::time_point when) {
  const auto since = when.time_since_epoch();
  const std::time_t seconds = std::chrono::duration_cast<std::chrono::seconds>(since).count();
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900, utc.tm_mon + 1,
                     utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
}

std::string AccessLogLine(const HttpExchange& exchange, std::chrono::system_clock::time_point when) {
  return fmt::format("{} {} {} {} {} {} {:.1f}ms", UtcTimestamp(when), EscapeForLog(exchange.client, 64),
                     EscapeForLog(exchange.method, 32), EscapeForLog(exchange.path), exchange.status,
                     exchange.bytes, static_cast<double>(exchange.duration.count()) / 1000.0);
}

}  // namespace backend
