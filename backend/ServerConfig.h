#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "backend/ApiKey.h"

namespace backend {

struct ServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  // The scripts answer at {basePath}/{script}; empty puts them at the root.
  std::string basePath = "/api";
  // A SQLite file path, or a postgresql:// URL.
  std::string database = "mowrace.sqlite";
  std::string apiKey{ApiKey::kDefault};
  // A long run's replay is a few hundred kilobytes; anything far beyond that is not the game.
  size_t maxBodyBytes = 4 * 1024 * 1024;
  int threads = 8;
  // One line per request: method, path and status. Never a field's value, so never the key.
  std::function<void(const std::string&)> accessLog;
};

}  // namespace backend
