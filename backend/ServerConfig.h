#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "backend/ApiKey.h"
#include "sim/contract/ServerContract.h"

namespace backend {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  // The scripts answer at {basePath}/{script}; empty puts them at the root.
  std::string basePath = "/api";
  // Where people reach this server from outside, e.g. "https://mowrace.example": the share page
  // (GET /share?user_id=…&track_id=…) names its own address by it. Empty: "http://host:port" as bound.
  std::string publicUrl;
  // The game's assets folder, for the course names on the share page. Empty: courses by number.
  std::string assetsDir;
  // Keep only records the server verified by driving their run again (needs assetsDir); a record that
  // cannot be verified is refused.
  bool requireVerified = false;
  // A SQLite file path, or a postgresql:// URL.
  std::string database = "mowrace.sqlite";
  std::string apiKey{ApiKey::kDefault};
  // A long run's replay is a few hundred kilobytes; anything far beyond that is not the game.
  size_t maxBodyBytes = game::contract::limit::kMaxBodyBytes;
  // Request bodies held in memory across all connections at once, and by one client, and the rate a
  // body must keep up after its grace (see HttpServerConfig).
  size_t maxBufferedBodyBytes = 256 * 1024 * 1024;
  size_t maxBufferedBodyBytesPerClient = 16 * 1024 * 1024;
  size_t minBodyBytesPerSecond = 1024;
  std::chrono::milliseconds bodyGrace{5000};
  // Reverse proxies whose X-Forwarded-For names the client (the log, the per-client budget).
  std::vector<std::string> trustedProxies;
  // The bearer token GET /metrics wants ("Authorization: Bearer …"). Empty: no /metrics at all. Not
  // the access key, which every copy of the game carries.
  std::string metricsKey;
  // The key room services announce themselves with (the "announce_key" field of room_announce).
  // Empty: no room service can announce itself, so the directory hands out none. Not the access key.
  std::string announceKey;
  // Threads running the event loop and the scripts; also the number of database connections.
  int threads = 8;
  int backlog = 4096;
  size_t maxConnections = 16384;
  // Per-phase deadlines, never extended by arriving bytes (see HttpServerConfig).
  std::chrono::milliseconds idleTimeout{30000};
  std::chrono::milliseconds headerTimeout{10000};
  std::chrono::milliseconds bodyTimeout{30000};
  std::chrono::milliseconds writeTimeout{30000};
  // One line per request (see AccessLogLine): time, client, method, path without its query, status,
  // bytes and duration, escaped. Never a field's value, so never the key.
  std::function<void(const std::string&)> accessLog;
  // One line per request the server failed to answer properly (a database fault, say). Kept apart
  // from the access log so that a quiet server still reports its faults.
  std::function<void(const std::string&)> faultLog;
};

}  // namespace backend
