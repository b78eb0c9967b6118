#pragma once

#include <string>

#include "room/ServerStats.h"

namespace room {

// The server's figures as an operator reads them: one log line, and the Prometheus text
// exposition format (version 0.0.4) that a /metrics scrape returns.
std::string StatusLine(const ServerStats& stats);
std::string PrometheusText(const ServerStats& stats);

}  // namespace room
