#include "backend/EmbeddedServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "backend/OpenStorage.h"
#include "backend/RequestError.h"

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kJson = "application/json; charset=utf-8";

std::string NormalizedBasePath(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (!path.empty() && path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

std::string RegexEscaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out.push_back('\\');
    out.push_back(c);
  }
  return out;
}

void SetError(httplib::Response& res, int status, ErrorCode code, const std::string& message) {
  res.status = status;
  res.set_content(Json{{"error", static_cast<int>(code)}, {"message", message}}.dump(), kJson);
}

// Replies for failures httplib detects itself (oversized body, unknown path, bad request line),
// in the same JSON shape as the scripts' own refusals.
void FillHttpError(httplib::Response& res) {
  switch (res.status) {
    case 413:
      SetError(res, 413, ErrorCode::kTooLarge, "request body too large");
      break;
    case 404:
      SetError(res, 404, ErrorCode::kUnknownScript, "no such script");
      break;
    default:
      SetError(res, res.status, ErrorCode::kBadRequest, "bad request");
  }
}

}  // namespace

class EmbeddedServer::Impl {
 public:
  Impl(ServerConfig config, std::shared_ptr<Storage> storage, ScriptTable scripts)
      : config_(std::move(config)),
        key_(config_.apiKey),
        storage_(std::move(storage)),
        scripts_(std::move(scripts)) {
    config_.basePath = NormalizedBasePath(config_.basePath);
    Route();
  }

  ~Impl() { Stop(); }

  int Start() {
    if (thread_.joinable()) return port_;
    const bool bound = config_.port == 0 ? (port_ = server_.bind_to_any_port(config_.host)) > 0
                                         : server_.bind_to_port(config_.host.c_str(), config_.port);
    if (!bound)
      throw std::runtime_error("cannot listen on " + config_.host + ":" + std::to_string(config_.port));
    if (config_.port != 0) port_ = config_.port;
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // stop() only takes effect once the accept loop runs, so do not hand out a server before that.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return port_;
  }

  void Stop() {
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
  }

  int Port() const { return port_; }
  std::string BaseUrl() const {
    return "http://" + config_.host + ":" + std::to_string(port_) + config_.basePath;
  }

 private:
  void Route() {
    const int threads = config_.threads > 0 ? config_.threads : 1;
    server_.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
    server_.set_payload_max_length(config_.maxBodyBytes);
    // Replies go out as header and body writes; without this, Nagle and delayed ACKs add ~40 ms to
    // each exchange on a kept-alive connection.
    server_.set_tcp_nodelay(true);
    // The library's default also sets SO_REUSEPORT, which would let a second server bind a port this
    // one already holds and split the players between two databases. Address reuse alone is enough
    // for a quick restart.
    server_.set_socket_options([](socket_t sock) {
      int yes = 1;
      setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<char*>(&yes), sizeof(yes));
    });
    server_.set_keep_alive_max_count(1000);
    server_.set_error_handler([](const httplib::Request&, httplib::Response& res) {
      if (res.body.empty()) FillHttpError(res);
    });
    server_.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
      SetError(res, 500, ErrorCode::kServerFault, "server fault");
    });
    if (config_.accessLog) {
      server_.set_logger(
          [log = config_.accessLog](const httplib::Request& req, const httplib::Response& res) {
            log(req.method + " " + req.path + " " + std::to_string(res.status));
          });
    }
    server_.Get("/healthz", [this](const httplib::Request&, httplib::Response& res) { Health(res); });
    // Reading the body ourselves: httplib's own form parsing stops at 8 KB, far below a replay.
    server_.Post(RegexEscaped(config_.basePath) + "/([A-Za-z0-9_.]+)",
                 [this](const httplib::Request& req, httplib::Response& res,
                        const httplib::ContentReader& reader) { Answer(req, res, reader); });
  }

  void Health(httplib::Response& res) {
    bool healthy = false;
    try {
      healthy = storage_->Ping();
    } catch (const std::exception&) {
    }
    res.status = healthy ? 200 : 503;
    res.set_content(Json{{"status", healthy ? "ok" : "unavailable"}}.dump(), kJson);
  }

  void Answer(const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
    try {
      if (req.is_multipart_form_data())
        throw RequestError(ErrorCode::kBadRequest, 400, "expected a URL-encoded form");
      std::string body;
      const bool complete = reader([&](const char* data, size_t length) {
        body.append(data, length);
        return body.size() <= config_.maxBodyBytes;
      });
      if (!complete || body.size() > config_.maxBodyBytes) {
        throw RequestError(ErrorCode::kTooLarge, 413, "request body too large");
      }
      const Form form = Form::ParseUrlEncoded(body);
      if (!form.Has("api") || !key_.Matches(form.Text("api"))) {
        throw RequestError(ErrorCode::kAccessDenied, 403, "access denied");
      }
      const auto script = scripts_.find(req.matches[1].str());
      if (script == scripts_.end()) throw RequestError(ErrorCode::kUnknownScript, 404, "no such script");
      const Json reply = script->second(form, *storage_);
      res.status = 200;
      res.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace), kJson);
    } catch (const RequestError& refusal) {
      SetError(res, refusal.HttpStatus(), refusal.Code(), refusal.what());
    } catch (const std::exception& fault) {
      if (config_.accessLog) config_.accessLog(std::string("fault in ") + req.path + ": " + fault.what());
      SetError(res, 500, ErrorCode::kServerFault, "server fault");
    }
  }

  ServerConfig config_;
  ApiKey key_;
  std::shared_ptr<Storage> storage_;
  ScriptTable scripts_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

EmbeddedServer::EmbeddedServer(ServerConfig config)
    : EmbeddedServer(config, std::shared_ptr<Storage>(OpenStorage(config.database))) {}

EmbeddedServer::EmbeddedServer(ServerConfig config, std::shared_ptr<Storage> storage, ScriptTable scripts)
    : impl_(std::make_unique<Impl>(std::move(config), std::move(storage), std::move(scripts))) {}

EmbeddedServer::~EmbeddedServer() = default;

int EmbeddedServer::Start() {
  return impl_->Start();
}
void EmbeddedServer::Stop() {
  impl_->Stop();
}
int EmbeddedServer::Port() const {
  return impl_->Port();
}
std::string EmbeddedServer::BaseUrl() const {
  return impl_->BaseUrl();
}

}  // namespace backend
