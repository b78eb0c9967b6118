#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace backend {

// One request as the routing above sees it: the whole body has arrived, within every limit.
struct HttpRequest {
  std::string_view method;
  std::string_view target;  // as sent, still percent-encoded, query included
  std::string_view contentType;
  std::string body;
  std::string_view acceptLanguage;  // the pages for people pick their language by it
};

struct HttpReply {
  int status = 200;
  std::string body;  // JSON, unless contentType says otherwise
  std::string contentType = "application/json; charset=utf-8";
  std::vector<std::pair<std::string, std::string>> headers;  // more header fields, as they are
};

struct HttpServerConfig {
  std::string host = "127.0.0.1";
  int port = 0;  // 0 picks a free port
  // Threads running the event loop and the handlers. A connection holds no thread while it idles or
  // while its client is slow to send, so this only bounds the requests being worked on at once.
  int threads = 8;
  // Connections the kernel may queue before they are accepted; bursts of new players land here.
  int backlog = 4096;
  // Open connections at most; one more is closed at once. Clamped to what the file limit allows.
  size_t maxConnections = 16384;
  // Deadlines, each counted from the start of its phase and never extended by arriving bytes: a
  // kept-alive connection may wait `idle` for the next request to start, its header must then be
  // complete within `header`, the body within `body` after the header, the reply written within `write`.
  std::chrono::milliseconds idleTimeout{30000};
  std::chrono::milliseconds headerTimeout{10000};
  std::chrono::milliseconds bodyTimeout{30000};
  std::chrono::milliseconds writeTimeout{30000};
  size_t maxHeaderBytes = 16 * 1024;
  size_t maxBodyBytes = 4 * 1024 * 1024;
  // Request bodies held in memory across all connections at once. A request whose declared size
  // does not fit is answered 503 instead of being read.
  size_t maxBufferedBodyBytes = 256 * 1024 * 1024;
  // One line per reply: method, path and status, with anything unprintable escaped.
  std::function<void(const std::string&)> accessLog;
};

// An event-driven HTTP/1.1 server (Boost.Beast on Asio): every connection is a chain of
// asynchronous reads and writes on a few threads, so idle and slow clients cost memory, not
// threads. Errors of the transport itself (malformed or oversized requests, broken chunked bodies,
// compressed bodies, missed deadlines) are answered here with the same JSON error shape the scripts
// use; everything else goes to the handler, which must not throw.
class HttpServer {
 public:
  using Handler = std::function<HttpReply(const HttpRequest&)>;

  HttpServer(HttpServerConfig config, Handler handler);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds, listens and starts the threads; returns the bound port. Throws when the address cannot
  // be bound.
  int Start();
  // Stops accepting, closes idle connections, lets replies being written finish, joins the threads.
  void Stop();
  int Port() const;
  size_t OpenConnections() const;

 private:
  class Impl;
  std::unique_ptr<Impl> impl_;
};

// The JSON error body every refusal carries: {"error":code,"message":"..."}.
std::string ErrorBody(int code, std::string_view message);

// Text from outside made safe for a log line: printable ASCII stays, everything else (control
// characters, escape sequences, line breaks, bytes above 0x7e) and the backslash become \xNN.
std::string EscapeForLog(std::string_view text, size_t maxLength = 512);

}  // namespace backend
