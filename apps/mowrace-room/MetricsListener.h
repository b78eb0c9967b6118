#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "room/ServerStats.h"

// A small HTTP listener that answers GET /metrics with the room service's figures in the
// Prometheus text format, on one thread of its own. Off unless the operator names an address.
class MetricsListener {
 public:
  explicit MetricsListener(std::function<room::ServerStats()> stats);
  ~MetricsListener();
  MetricsListener(const MetricsListener&) = delete;
  MetricsListener& operator=(const MetricsListener&) = delete;

  // Binds and starts serving; returns the bound port (port 0 picks one). Throws
  // std::runtime_error when the address cannot be bound.
  std::uint16_t Start(const std::string& host, std::uint16_t port);
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
