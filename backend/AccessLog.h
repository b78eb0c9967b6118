#pragma once

#include <chrono>
#include <string>

#include "backend/HttpServer.h"

namespace backend {

// One access-log line, everything from outside escaped:
//   2027-01-04T02:03:04.123Z 203.0.113.7 POST /api/insert_record.json.php 200 41 3.2ms
// (UTC time the reply went out, client, method, path without its query, status, reply body bytes,
// time taken).
std::string AccessLogLine(const HttpExchange& exchange, std::chrono::system_clock::time_point when);

// "2027-01-04T02:03:04.123Z": the time as the log lines start with it.
std::string UtcTimestamp(std::chrono::system_clock::time_point when);

}  // namespace backend
