#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>

namespace backend::test {

// A bare TCP connection to the server on loopback, for requests no well-behaved client would send:
// headers dripped a byte at a time, bodies that stop, broken chunked encodings.
class RawConnection {
 public:
  // `source` picks the loopback address the connection comes from ("127.0.0.2"), so that one test
  // can be several clients.
  explicit RawConnection(int port, const char* source = nullptr) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    if (fd_ >= 0 && source) {
      sockaddr_in from{};
      from.sin_family = AF_INET;
      inet_pton(AF_INET, source, &from.sin_addr);
      if (bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0) {
        close(fd_);
        fd_ = -1;
      }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ >= 0 && connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
      close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) {
      int yes = 1;
      setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    }
  }
  ~RawConnection() {
    if (fd_ >= 0) close(fd_);
  }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  bool Connected() const { return fd_ >= 0; }

  // False once the server has closed the connection.
  bool Send(std::string_view bytes) {
    if (fd_ < 0) return false;
    while (!bytes.empty()) {
      const ssize_t sent = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
      if (sent <= 0) return false;
      bytes.remove_prefix(static_cast<size_t>(sent));
    }
    return true;
  }

  // Everything the server sends until it closes the connection or `wait` passes.
  std::string ReadUntilClosed(std::chrono::milliseconds wait) {
    return Read(wait, [](const std::string&) { return false; });
  }

  // One whole reply (header and a Content-Length body), or what came before close or `wait`.
  std::string ReadReply(std::chrono::milliseconds wait) {
    return Read(wait, [](const std::string& out) {
      const auto headerEnd = out.find("\r\n\r\n");
      if (headerEnd == std::string::npos) return false;
      const auto length = out.find("Content-Length: ");
      return length != std::string::npos && length < headerEnd &&
             out.size() >= headerEnd + 4 + std::stoul(out.substr(length + 16));
    });
  }

  // True when the server closed its end (a read returns end of file or a reset).
  bool ClosedByServer(std::chrono::milliseconds wait) {
    ReadUntilClosed(wait);
    return closed_;
  }

 private:
  // Reads until `complete` says the text so far is enough, the peer closes, or `wait` runs out.
  template <typename Complete>
  std::string Read(std::chrono::milliseconds wait, Complete complete) {
    std::string out;
    const auto until = std::chrono::steady_clock::now() + wait;
    while (fd_ >= 0 && !closed_ && !complete(out)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
      if (left.count() <= 0) break;
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
      char buffer[4096];
      const ssize_t got = recv(fd_, buffer, sizeof buffer, 0);
      if (got <= 0) {
        closed_ = true;
        break;
      }
      out.append(buffer, static_cast<size_t>(got));
    }
    return out;
  }

  int fd_ = -1;
  bool closed_ = false;
};

}  // namespace backend::test
