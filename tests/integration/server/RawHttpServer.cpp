/*
 * Accepts loopback connections on one thread and serves each on a thread of its own, answering by
 * the mode chosen at construction. Workers record every complete request under the mutex, and the
 * accessors copy the lists under the same mutex. Waiting loops poll in short steps so that they
 * notice stopping_, which the destructor sets before it joins the threads. Client sockets stay
 * open until then, even when a worker has already returned.
 */
#include "tests/integration/server/RawHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace mowrace::test {
namespace {

// Reads one request: headers, then as many body bytes as Content-Length says. False when the peer
// went away or the server is stopping.
bool ReadRequest(int fd, const std::atomic<bool>& stopping, std::string& line, std::string& body) {
  std::string data;
  char buffer[4096];
  size_t headerEnd = std::string::npos;
  size_t length = 0;
  while (!stopping) {
    // The 4 is the length of the blank line that ends the headers. With headerEnd 60 and a length
    // of 10, the request is complete at 74 bytes.
    if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + length) break;
    pollfd p{fd, POLLIN, 0};
    // The 50 ms timeout brings the loop back to check stopping even when the peer stays quiet.
    if (poll(&p, 1, 50) <= 0) continue;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    data.append(buffer, static_cast<size_t>(n));
    if (headerEnd == std::string::npos && (headerEnd = data.find("\r\n\r\n")) != std::string::npos) {
      const std::string headers = data.substr(0, headerEnd);
      line = headers.substr(0, headers.find("\r\n"));
      // Only these two spellings are recognised. Without either, the length stays 0 and the body
      // is empty.
      for (const char* name : {"Content-Length: ", "content-length: "}) {
        const size_t at = headers.find(name);
        if (at != std::string::npos) length = std::stoul(headers.substr(at + std::string(name).size()));
      }
    }
  }
  if (stopping) return false;
  body = data.substr(headerEnd + 4, length);
  return true;
}

// send may take only part of the text, hence the loop. MSG_NOSIGNAL turns a write to a closed
// connection into an error, where SIGPIPE would end the test process.
void WriteAll(int fd, const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const ssize_t n = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<size_t>(n);
  }
}

}  // namespace

RawHttpServer::RawHttpServer(Mode mode) : mode_(mode) {
  listenFd_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one; getsockname reads it back below.
  address.sin_port = 0;
  if (bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listenFd_, 16) != 0) {
    throw std::runtime_error("cannot listen on loopback");
  }
  socklen_t size = sizeof address;
  getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &size);
  port_ = ntohs(address.sin_port);
  // Started last, because the loop uses the listening socket at once.
  acceptor_ = std::thread([this] { AcceptLoop(); });
}

// The acceptor is joined first, so no worker can be added afterwards. The workers are joined
// without holding the mutex, since they may need it to finish. Descriptors are closed once no
// thread uses them.
RawHttpServer::~RawHttpServer() {
  stopping_ = true;
  acceptor_.join();
  std::vector<std::thread> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
  }
  for (auto& worker : workers) worker.join();
  for (int fd : clientFds_) close(fd);
  close(listenFd_);
}

std::string RawHttpServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> RawHttpServer::RequestLines() const {
  std::lock_guard lock(mutex_);
  return requestLines_;
}

std::vector<std::string> RawHttpServer::Bodies() const {
  std::lock_guard lock(mutex_);
  return bodies_;
}

void RawHttpServer::AcceptLoop() {
  while (!stopping_) {
    pollfd p{listenFd_, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) continue;
    const int fd = accept(listenFd_, nullptr, nullptr);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard lock(mutex_);
    clientFds_.push_back(fd);
    workers_.emplace_back([this, fd] { Serve(fd); });
  }
}

void RawHttpServer::Serve(int fd) {
  std::string line;
  std::string body;
  while (ReadRequest(fd, stopping_, line, body)) {
    {
      // Recorded before the answer is sent, so a client that has its answer will find its request
      // in the lists.
      std::lock_guard lock(mutex_);
      requestLines_.push_back(line);
      bodies_.push_back(body);
    }
    switch (mode_) {
      case Mode::Silent:
        break;
      case Mode::HeaderOnly:
        // Promises 100 bytes but sends 5, so the client is left waiting for the other 95.
        WriteAll(fd,
                 "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n{\"err");
        break;
      case Mode::Echo: {
        const size_t at = body.find("delay_ms=");
        if (at != std::string::npos) {
          // The number starts 9 characters in, after "delay_ms=", and ends at the first non-digit.
          // Sleeping in 5 ms steps lets the destructor cut a long delay short.
          const auto until =
              std::chrono::steady_clock::now() + std::chrono::milliseconds(std::stoi(body.substr(at + 9)));
          while (!stopping_ && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
          }
        }
        WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
                         std::to_string(body.size()) + "\r\n\r\n" + body);
        break;
      }
    }
  }
}

}  // namespace mowrace::test
