#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace mowrace::test {

// A bare TCP server on 127.0.0.1 with an ephemeral port, for the channel's behaviour with servers
// that misbehave in ways a real one rarely does on demand.
class RawHttpServer {
 public:
  enum class Mode {
    Silent,      // accepts and reads, never answers
    HeaderOnly,  // sends a 200 status and headers promising a body that never comes
    Echo,        // answers 200 with the request body; "delay_ms=N" in the body holds the answer back
  };

  explicit RawHttpServer(Mode mode);
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path = "/api") const;

  // Request lines ("POST /api/x HTTP/1.1") and bodies received so far, in arrival order.
  std::vector<std::string> RequestLines() const;
  std::vector<std::string> Bodies() const;
  int Connections() const { return connections_.load(); }

 private:
  void AcceptLoop();
  void Serve(int fd);

  Mode mode_;
  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> connections_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<std::thread> workers_;
  std::vector<int> clientFds_;
  std::vector<std::string> requestLines_;
  std::vector<std::string> bodies_;
};

}  // namespace mowrace::test
