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
  // Who sent it: the peer's address, or the address a trusted proxy forwarded for.
  std::string_view client;
  std::string_view authorization;  // the Authorization header as sent
};

// One request as it left the transport, reported once its reply is out (or could not be written).
struct HttpExchange {
  std::string_view method;  // "-" when the request broke before its method could be read
  std::string_view path;    // without the query, which may carry the access key
  std::string_view client;
  int status = 0;
  size_t bytes = 0;  // reply body bytes
  // From the first byte of the request to the last byte of the reply handed to the kernel.
  std::chrono::microseconds duration{0};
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
  // Request bodies held in memory across all connections at once, and by the connections of one
  // client address. Memory is taken as a body's bytes arrive, never for what a header merely
  // declares; a request whose body would go past either is answered 503 and closed.
  size_t maxBufferedBodyBytes = 256 * 1024 * 1024;
  size_t maxBufferedBodyBytesPerClient = 16 * 1024 * 1024;
  // A body must keep up this average rate once `bodyGrace` has passed, or its connection closes: a
  // client dripping a byte now and then holds nothing for long.
  size_t minBodyBytesPerSecond = 1024;
  std::chrono::milliseconds bodyGrace{5000};
  // Peers whose X-Forwarded-For is believed (a reverse proxy's address as the server sees it);
  // from anyone else the header is ignored and the peer is the client.
  std::vector<std::string> trustedProxies;
  // Called once per request on the connection's thread, after its reply.
  std::function<void(const HttpExchange&)> finished;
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

// The client of a request: `peer`, unless `peer` is one of `trustedProxies` and `forwardedFor` (an
// X-Forwarded-For value) names an address; then the right-most address in it that is not itself a
// trusted proxy. Anything in the header that is not an IP address stops the walk at the last
// address believed.
std::string ClientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies);

}  // namespace backend
