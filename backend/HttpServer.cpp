#include "backend/HttpServer.h"

#include <sys/resource.h>

#include <atomic>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <condition_variable>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_map>
#include <vector>

#include "backend/RequestError.h"

namespace backend {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = net::ip::tcp;
using ErrorCodeT = boost::system::error_code;

std::string ErrorBody(int code, std::string_view message) {
  return nlohmann::ordered_json{{"error", code}, {"message", message}}.dump();
}

std::string EscapeForLog(std::string_view text, size_t maxLength) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(std::min(text.size(), maxLength) + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (out.size() >= maxLength) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out.push_back(static_cast<char>(c));
    } else {
      out += "\\x";
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

bool HasOnlyChunkedCoding(std::string_view value) {
  for (const auto& coding : http::token_list{value}) {
    if (!beast::iequals(coding, "chunked")) return false;
  }
  return true;
}

// Bodies are counted against the budgets in steps of this much, so that a trickle of small reads does
// not take the budget's lock for every one of them.
constexpr size_t kHoldStep = 64 * 1024;

// A string body that grows only with the bytes that arrive. Beast's own string body reserves the
// declared length up front, which let a header alone take 4 MB of memory.
struct GrowingBody {
  using value_type = std::string;
  static std::uint64_t size(const value_type& body) { return body.size(); }

  class reader {
   public:
    template <bool isRequest, class Fields>
    reader(http::header<isRequest, Fields>&, value_type& body) : body_(body) {}
    void init(const boost::optional<std::uint64_t>&, ErrorCodeT& ec) { ec = {}; }
    template <class ConstBufferSequence>
    std::size_t put(const ConstBufferSequence& buffers, ErrorCodeT& ec) {
      const size_t extra = net::buffer_size(buffers);
      const size_t size = body_.size();
      body_.resize(size + extra);
      ec = {};
      return net::buffer_copy(net::buffer(body_.data() + size, extra), buffers);
    }
    void finish(ErrorCodeT& ec) { ec = {}; }

   private:
    value_type& body_;
  };
};

// An address as text in one spelling: IPv4 peers of a dual-stack socket lose their ::ffff: prefix.
std::optional<std::string> NormalAddress(std::string_view text) {
  ErrorCodeT ec;
  auto address = net::ip::make_address(std::string(text), ec);
  if (ec) return std::nullopt;
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
  return address.to_string();
}

bool IsTrustedProxy(const std::string& address, const std::vector<std::string>& trusted) {
  for (const auto& proxy : trusted)
    if (NormalAddress(proxy) == address) return true;
  return false;
}

}  // namespace

std::string ClientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  std::string client = NormalAddress(peer).value_or(std::string(peer));
  // Each proxy appends the address it was reached from, so the list is read from the right, and
  // only as far as the proxies are ours: whatever a client wrote on the left is its own claim.
  while (IsTrustedProxy(client, trustedProxies) && !forwardedFor.empty()) {
    const size_t comma = forwardedFor.rfind(',');
    std::string_view entry = comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1);
    forwardedFor = comma == std::string_view::npos ? std::string_view() : forwardedFor.substr(0, comma);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    const auto address = NormalAddress(entry);
    if (!address) break;
    client = *address;
  }
  return client;
}

class HttpServer::Impl {
 public:
  Impl(HttpServerConfig config, Handler handler)
      : config_(std::move(config)),
        handler_(std::move(handler)),
        contexts_(MakeContexts(config_.threads)),
        acceptor_(*contexts_.front()),
        retry_(*contexts_.front()) {
    rlimit files{};
    if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY) {
      // Leave room for the database, the log and the listening socket.
      const size_t usable = files.rlim_cur > 64 ? static_cast<size_t>(files.rlim_cur) - 64 : 1;
      config_.maxConnections = std::min(config_.maxConnections, usable);
    }
  }

  ~Impl() { Stop(); }

  int Start() {
    if (!threads_.empty()) return port_;
    ErrorCodeT ec;
    const auto address = net::ip::make_address(config_.host, ec);
    if (ec) throw std::runtime_error("cannot listen on " + config_.host + ": not an IP address");
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(config_.port));
    acceptor_.open(endpoint.protocol(), ec);
    // Address reuse lets a restarted server bind at once. Never SO_REUSEPORT: a second server on the
    // same port would split the players between two databases.
    if (!ec) acceptor_.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) acceptor_.bind(endpoint, ec);
    if (!ec)
      acceptor_.listen(config_.backlog > 0 ? config_.backlog : net::socket_base::max_listen_connections, ec);
    if (ec) {
      acceptor_.close();
      throw std::runtime_error("cannot listen on " + config_.host + ":" + std::to_string(config_.port) +
                               ": " + ec.message());
    }
    port_ = acceptor_.local_endpoint().port();
    stopping_ = false;
    net::post(*contexts_.front(), [this] { Accept(); });
    for (auto& context : contexts_) {
      guards_.emplace_back(context->get_executor());
      threads_.emplace_back([&context] { context->run(); });
    }
    return port_;
  }

  void Stop() {
    if (threads_.empty()) return;
    stopping_ = true;
    net::post(*contexts_.front(), [this] {
      ErrorCodeT ignored;
      acceptor_.close(ignored);
      retry_.cancel();
    });
    // The open connections are taken out under the lock and shut down outside it: the last owner of a
    // connection may be the handle taken here, and a connection leaving takes the same lock.
    std::vector<std::shared_ptr<Connection>> open;
    {
      std::lock_guard lock(mutex_);
      for (auto& [raw, weak] : connections_)
        if (auto connection = weak.lock()) open.push_back(std::move(connection));
    }
    for (const auto& connection : open) ShutDown(connection);
    open.clear();
    {
      std::unique_lock lock(mutex_);
      // Replies being written get a little while to finish; then the loop stops regardless.
      drained_.wait_for(lock, std::chrono::seconds(5), [&] { return connections_.empty(); });
    }
    guards_.clear();
    for (auto& context : contexts_) context->stop();
    for (auto& thread : threads_) thread.join();
    threads_.clear();
    for (auto& context : contexts_) context->restart();
  }

  int Port() const { return port_; }
  size_t OpenConnections() const {
    std::lock_guard lock(mutex_);
    return connections_.size();
  }

 private:
  class Connection;
  friend class Connection;

  // One event loop per thread, each connection on one of them for its whole life: a connection's
  // steps then never hop between threads, which would cost a wake-up and a context switch each.
  static std::vector<std::unique_ptr<net::io_context>> MakeContexts(int threads) {
    std::vector<std::unique_ptr<net::io_context>> contexts;
    for (int i = 0; i < std::max(threads, 1); ++i) contexts.push_back(std::make_unique<net::io_context>(1));
    return contexts;
  }

  void Accept();
  void ShutDown(const std::shared_ptr<Connection>& connection);

  void Register(const std::shared_ptr<Connection>& connection);
  void Unregister(Connection* connection) {
    std::lock_guard lock(mutex_);
    connections_.erase(connection);
    if (connections_.empty()) drained_.notify_all();
  }

  // Takes `bytes` more of body memory for `client` from both budgets; false when either is spent.
  bool Hold(const std::string& client, size_t bytes) {
    std::lock_guard lock(holdMutex_);
    size_t& mine = heldByClient_[client];
    if (buffered_ + bytes > config_.maxBufferedBodyBytes ||
        mine + bytes > config_.maxBufferedBodyBytesPerClient) {
      if (mine == 0) heldByClient_.erase(client);
      return false;
    }
    buffered_ += bytes;
    mine += bytes;
    return true;
  }
  void Release(const std::string& client, size_t bytes) {
    std::lock_guard lock(holdMutex_);
    buffered_ -= bytes;
    const auto it = heldByClient_.find(client);
    if (it != heldByClient_.end() && (it->second -= bytes) == 0) heldByClient_.erase(it);
  }

  void Finished(const HttpExchange& exchange) {
    if (config_.finished) config_.finished(exchange);
  }

  HttpServerConfig config_;
  Handler handler_;
  // Declared before the loops so that connections destroyed with a loop's pending work can still
  // take themselves out of the table.
  mutable std::mutex mutex_;
  std::condition_variable drained_;
  std::unordered_map<Connection*, std::weak_ptr<Connection>> connections_;
  std::mutex holdMutex_;
  size_t buffered_ = 0;
  std::unordered_map<std::string, size_t> heldByClient_;
  std::atomic<bool> stopping_{false};
  std::vector<std::unique_ptr<net::io_context>> contexts_;
  std::vector<net::executor_work_guard<net::io_context::executor_type>> guards_;
  size_t nextContext_ = 0;
  tcp::acceptor acceptor_;
  net::steady_timer retry_;
  std::vector<std::thread> threads_;
  int port_ = 0;
};

// One client connection: wait for a request, read its header, then its body, run the handler, write
// the reply, and start over while the client keeps the connection alive. Every step is one
// asynchronous operation on the connection's own event loop thread, so the steps never overlap.
class HttpServer::Impl::Connection : public std::enable_shared_from_this<Connection> {
 public:
  Connection(Impl& server, tcp::socket socket)
      : server_(server), stream_(std::move(socket)), buffer_(server.config_.maxHeaderBytes + 64 * 1024) {}

  ~Connection() {
    if (held_ > 0) server_.Release(client_, held_);
    server_.Unregister(this);
  }

  void Begin() {
    ErrorCodeT ignored;
    const auto peer = stream_.socket().remote_endpoint(ignored);
    peer_ = ignored ? std::string("-") : ClientAddress(peer.address().to_string(), {}, {});
    client_ = peer_;
    // Replies go out as header and body writes; without this, Nagle and delayed ACKs add ~40 ms to
    // each exchange on a kept-alive connection.
    stream_.socket().set_option(tcp::no_delay(true), ignored);
    AwaitRequest();
  }

  auto Executor() { return stream_.get_executor(); }

  // Runs on the connection's thread. A connection waiting for or receiving a request is closed; one whose
  // reply is being written closes once it is out.
  void ShutDown() {
    closing_ = true;
    if (!writing_) Close();
  }

 private:
  void AwaitRequest() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(server_.config_.maxHeaderBytes));
    parser_->body_limit(server_.config_.maxBodyBytes);
    if (closing_ || server_.stopping_) return Close();
    // A pipelined request may already be here; otherwise wait, up to the idle deadline, for the
    // first byte of the next one.
    if (buffer_.size() > 0) return ReadHeader();
    stream_.expires_after(server_.config_.idleTimeout);
    stream_.async_read_some(buffer_.prepare(4096), [self = shared_from_this()](ErrorCodeT ec, size_t bytes) {
      if (ec) return self->Close();
      self->buffer_.commit(bytes);
      self->ReadHeader();
    });
  }

  void ReadHeader() {
    requestStart_ = std::chrono::steady_clock::now();
    // One deadline for the whole header, however slowly its bytes drip in.
    stream_.expires_after(server_.config_.headerTimeout);
    http::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](ErrorCodeT ec, size_t) {
      if (ec) return self->RefuseRead(ec, false);
      self->HeaderDone();
    });
  }

  void HeaderDone() {
    const auto& request = parser_->get();
    method_ = std::string(request.method_string());
    target_ = std::string(request.target());
    client_ = ClientAddress(peer_, request["X-Forwarded-For"], server_.config_.trustedProxies);
    const auto encoding = request[http::field::content_encoding];
    if (!encoding.empty() && !beast::iequals(encoding, "identity")) {
      return Refuse(415, ErrorCode::kBadRequest, "compressed request bodies are not accepted");
    }
    const auto transfer = request[http::field::transfer_encoding];
    if (!transfer.empty() && !HasOnlyChunkedCoding(transfer)) {
      return Refuse(415, ErrorCode::kBadRequest, "transfer codings other than chunked are not accepted");
    }
    const auto declared = parser_->content_length();
    if (declared && *declared > server_.config_.maxBodyBytes) {
      return Refuse(413, ErrorCode::kTooLarge, "request body too large");
    }
    if (beast::iequals(request[http::field::expect], "100-continue") && !parser_->is_done()) {
      // The game's HTTP client asks before sending a large body and would otherwise wait a second.
      continue_.emplace(http::status::continue_, request.version());
      writing_ = true;
      stream_.expires_after(server_.config_.writeTimeout);
      http::async_write(stream_, *continue_, [self = shared_from_this()](ErrorCodeT ec, size_t) {
        self->writing_ = false;
        if (ec || self->closing_) return self->Close();
        self->ReadBody();
      });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    bodyStart_ = std::chrono::steady_clock::now();
    ReadBodySome();
  }

  // The body comes in as it is sent, and takes memory from the budgets as it grows.
  void ReadBodySome() {
    if (!HoldBody()) return Refuse(503, ErrorCode::kServerFault, "server busy, try again");
    if (parser_->is_done()) return Handle();
    stream_.expires_at(BodyDeadline());
    http::async_read_some(stream_, buffer_, *parser_, [self = shared_from_this()](ErrorCodeT ec, size_t) {
      if (ec) return self->RefuseRead(ec, true);
      self->ReadBodySome();
    });
  }

  bool HoldBody() {
    const size_t have = parser_->get().body().size();
    if (have <= held_) return true;
    const size_t want =
        std::max(have, std::min((have / kHoldStep + 1) * kHoldStep, server_.config_.maxBodyBytes));
    if (!server_.Hold(client_, want - held_)) return false;
    held_ = want;
    return true;
  }

  // The whole body is due `bodyTimeout` after its header; before that, once the grace has passed,
  // it must have come at the minimum rate on average.
  std::chrono::steady_clock::time_point BodyDeadline() const {
    const auto& config = server_.config_;
    auto deadline = bodyStart_ + config.bodyTimeout;
    if (config.minBodyBytesPerSecond > 0) {
      const auto earned =
          std::chrono::milliseconds(parser_->get().body().size() * 1000 / config.minBodyBytesPerSecond);
      deadline = std::min(deadline, bodyStart_ + config.bodyGrace + earned);
    }
    return deadline;
  }

  void Handle() {
    auto& request = parser_->get();
    HttpRequest view{method_,
                     target_,
                     request[http::field::content_type],
                     std::move(request.body()),
                     request[http::field::accept_language],
                     client_,
                     request[http::field::authorization]};
    HttpReply reply;
    try {
      reply = server_.handler_(view);
    } catch (const std::exception&) {
      reply = {500, ErrorBody(static_cast<int>(ErrorCode::kServerFault), "server fault")};
    }
    view.body = std::string();
    ReleaseBody();
    Reply(std::move(reply), request.keep_alive());
  }

  void RefuseRead(ErrorCodeT ec, bool inBody) {
    // A client that went away, or that missed a deadline, gets no reply: there is no one to read it.
    if (ec == beast::error::timeout || ec == http::error::end_of_stream ||
        ec == http::error::partial_message || ec == net::error::eof || ec == net::error::connection_reset ||
        ec == net::error::operation_aborted || closing_) {
      return Close();
    }
    if (ec == http::error::body_limit) return Refuse(413, ErrorCode::kTooLarge, "request body too large");
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
      return Refuse(431, ErrorCode::kBadRequest, "request header too large");
    }
    if (inBody && (ec == http::error::bad_chunk || ec == http::error::bad_chunk_extension)) {
      return Refuse(400, ErrorCode::kBadRequest, "broken chunked body");
    }
    if (ec == http::error::bad_transfer_encoding) {
      return Refuse(415, ErrorCode::kBadRequest, "transfer codings other than chunked are not accepted");
    }
    if (inBody) return Refuse(400, ErrorCode::kBadRequest, "malformed request body");
    Refuse(400, ErrorCode::kBadRequest, "malformed request");
  }

  // Answers a request that cannot be read on; the connection closes after the reply, since what
  // follows on it can no longer be told apart from the broken request.
  void Refuse(int status, ErrorCode code, std::string_view message) {
    lingerAfterReply_ = true;
    Reply({status, ErrorBody(static_cast<int>(code), message)}, false);
  }

  void Reply(HttpReply reply, bool keepAlive) {
    const int status = reply.status;
    keepAlive = keepAlive && !closing_ && !server_.stopping_;
    response_.emplace(static_cast<http::status>(status), parser_ ? parser_->get().version() : 11);
    if (response_->version() < 10) response_->version(11);
    response_->set(http::field::content_type,
                   reply.contentType.empty() ? std::string(kJson) : reply.contentType);
    for (const auto& [name, value] : reply.headers) response_->set(name, value);
    response_->body() = std::move(reply.body);
    response_->keep_alive(keepAlive);
    response_->prepare_payload();
    const size_t bodyBytes = response_->body().size();
    if (method_ == "HEAD") {
      // The same header as a GET would get, without the body.
      response_->body().clear();
      response_->content_length(bodyBytes);
    }
    writing_ = true;
    stream_.expires_after(server_.config_.writeTimeout);
    http::async_write(stream_, *response_,
                      [self = shared_from_this(), keepAlive, status, bodyBytes](ErrorCodeT ec, size_t) {
                        self->writing_ = false;
                        self->response_.reset();
                        self->Report(status, self->method_ == "HEAD" ? 0 : bodyBytes);
                        if (!ec && self->lingerAfterReply_ && !self->closing_) return self->Linger();
                        if (ec || !keepAlive || self->closing_) return self->Close();
                        self->ReleaseBody();
                        self->method_.clear();
                        self->target_.clear();
                        self->AwaitRequest();
                      });
  }

  // A refused request may still be arriving; closing with unread bytes would reset the connection
  // and could destroy the reply before the client reads it. So stop sending, read and drop what
  // still comes for a short while, then close.
  void Linger() {
    ReleaseBody();
    ErrorCodeT ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
    buffer_.clear();
    stream_.expires_after(std::chrono::seconds(2));
    DrainSome();
  }

  void DrainSome() {
    stream_.async_read_some(buffer_.prepare(64 * 1024), [self = shared_from_this()](ErrorCodeT ec, size_t) {
      self->buffer_.clear();
      if (ec || self->closing_) return self->Close();
      self->DrainSome();
    });
  }

  void ReleaseBody() {
    if (held_ == 0) return;
    server_.Release(client_, held_);
    held_ = 0;
  }

  void Report(int status, size_t bytes) {
    std::string_view path = target_.empty() ? std::string_view("-") : std::string_view(target_);
    if (const auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
    const auto started = requestStart_ == std::chrono::steady_clock::time_point()
                             ? std::chrono::steady_clock::now()
                             : requestStart_;
    server_.Finished(
        {method_.empty() ? std::string_view("-") : std::string_view(method_), path, client_, status, bytes,
         std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started)});
  }

  void Close() {
    ErrorCodeT ignored;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ignored);
    stream_.close();
  }

  Impl& server_;
  beast::tcp_stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<GrowingBody>> parser_;
  std::optional<http::response<http::empty_body>> continue_;
  std::optional<http::response<http::string_body>> response_;
  std::string method_;
  std::string target_;
  std::string peer_;
  // The client the budgets and the log count this request against (the peer, or whom a trusted
  // proxy forwarded for); a held body stays counted against the client it was taken for.
  std::string client_;
  std::chrono::steady_clock::time_point requestStart_;
  std::chrono::steady_clock::time_point bodyStart_;
  size_t held_ = 0;
  bool writing_ = false;
  bool lingerAfterReply_ = false;
  bool closing_ = false;
};

void HttpServer::Impl::Register(const std::shared_ptr<Connection>& connection) {
  std::lock_guard lock(mutex_);
  connections_.emplace(connection.get(), connection);
}

void HttpServer::Impl::ShutDown(const std::shared_ptr<Connection>& connection) {
  net::post(connection->Executor(), [connection] { connection->ShutDown(); });
}

void HttpServer::Impl::Accept() {
  if (!acceptor_.is_open()) return;
  auto& context = *contexts_[nextContext_++ % contexts_.size()];
  acceptor_.async_accept(context, [this](ErrorCodeT ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor_.is_open()) return;
    if (ec) {
      // Out of file descriptors or a similar pressure: pause briefly instead of spinning.
      retry_.expires_after(std::chrono::milliseconds(50));
      retry_.async_wait([this](ErrorCodeT waitError) {
        if (!waitError) Accept();
      });
      return;
    }
    if (OpenConnections() >= config_.maxConnections || stopping_) {
      ErrorCodeT ignored;
      socket.close(ignored);
    } else {
      auto connection = std::make_shared<Connection>(*this, std::move(socket));
      Register(connection);
      net::post(connection->Executor(), [connection] { connection->Begin(); });
    }
    Accept();
  });
}

HttpServer::HttpServer(HttpServerConfig config, Handler handler)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(handler))) {}
HttpServer::~HttpServer() = default;
int HttpServer::Start() {
  return impl_->Start();
}
void HttpServer::Stop() {
  impl_->Stop();
}
int HttpServer::Port() const {
  return impl_->Port();
}
size_t HttpServer::OpenConnections() const {
  return impl_->OpenConnections();
}

}  // namespace backend
