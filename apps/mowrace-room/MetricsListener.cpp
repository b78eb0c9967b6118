#include "apps/mowrace-room/MetricsListener.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

#include "room/StatsReport.h"

struct MetricsListener::Impl {
  std::function<room::ServerStats()> stats;
  httplib::Server server;
  std::thread thread;
};

MetricsListener::MetricsListener(std::function<room::ServerStats()> stats) : impl_(std::make_unique<Impl>()) {
  impl_->stats = std::move(stats);
  // A scrape every few seconds needs no pool of workers.
  impl_->server.new_task_queue = [] { return new httplib::ThreadPool(1); };
  impl_->server.Get("/metrics", [this](const httplib::Request&, httplib::Response& response) {
    response.set_content(room::PrometheusText(impl_->stats()), "text/plain; version=0.0.4; charset=utf-8");
  });
}

MetricsListener::~MetricsListener() {
  Stop();
}

std::uint16_t MetricsListener::Start(const std::string& host, std::uint16_t port) {
  int bound = port;
  if (port == 0) {
    bound = impl_->server.bind_to_any_port(host);
  } else if (!impl_->server.bind_to_port(host, port)) {
    bound = -1;
  }
  if (bound <= 0)
    throw std::runtime_error("cannot bind the metrics listener to " + host + ":" + std::to_string(port));
  impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
  return static_cast<std::uint16_t>(bound);
}

void MetricsListener::Stop() {
  if (!impl_->thread.joinable()) return;
  impl_->server.stop();
  impl_->thread.join();
}
