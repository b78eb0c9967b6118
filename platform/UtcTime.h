#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

namespace platform {

// The current time in UTC as ISO 8601 with milliseconds ("2026-12-24T10:01:15.123Z"): how the local
// services stamp what they write down.
inline std::string NowUtc() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[96];  // room for any int in every field, so the compiler sees no possible truncation
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
  return text;
}

}  // namespace platform
