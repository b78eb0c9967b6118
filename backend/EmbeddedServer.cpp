#include "backend/EmbeddedServer.h"

#include <atomic>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

#include "backend/AccessLog.h"
#include "backend/HttpServer.h"
#include "backend/OpenStorage.h"
#include "backend/RequestError.h"
#include "backend/RunVerifier.h"
#include "backend/ServerMetrics.h"
#include "backend/SharePage.h"
#include "backend/SqlConnection.h"
#include "backend/TextRules.h"
#include "backend/scripts/RoomDirectoryScripts.h"
#include "sim/contract/ServerContract.h"

namespace backend {
namespace {

using Json = nlohmann::ordered_json;

// Brings the path to the form Answer compares with: "api/" becomes "/api", and "/" becomes empty,
// which puts the scripts directly under the root.
std::string NormalizedBasePath(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  if (!path.empty() && path.front() != '/') path.insert(path.begin(), '/');
  return path;
}

bool IsScriptName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    const bool allowed =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

HttpReply Error(int status, ErrorCode code, std::string_view message) {
  return {status, ErrorBody(static_cast<int>(code), message)};
}

HttpServerConfig TransportConfig(const ServerConfig& config) {
  HttpServerConfig transport;
  transport.host = config.host;
  transport.port = config.port;
  transport.threads = config.threads;
  transport.backlog = config.backlog;
  transport.maxConnections = config.maxConnections;
  transport.idleTimeout = config.idleTimeout;
  transport.headerTimeout = config.headerTimeout;
  transport.bodyTimeout = config.bodyTimeout;
  transport.writeTimeout = config.writeTimeout;
  transport.maxBodyBytes = config.maxBodyBytes;
  transport.maxBufferedBodyBytes = config.maxBufferedBodyBytes;
  transport.maxBufferedBodyBytesPerClient = config.maxBufferedBodyBytesPerClient;
  transport.minBodyBytesPerSecond = config.minBodyBytesPerSecond;
  transport.bodyGrace = config.bodyGrace;
  transport.trustedProxies = config.trustedProxies;
  return transport;
}

}  // namespace

class EmbeddedServer::Impl {
 public:
  Impl(ServerConfig config, std::shared_ptr<Storage> storage, ScriptTable scripts)
      : config_(std::move(config)),
        key_(config_.apiKey),
        storage_(std::move(storage)),
        scripts_(std::move(scripts)),
        http_(Transport(config_), [this](const HttpRequest& request) { return Answer(request); }) {
    config_.basePath = NormalizedBasePath(config_.basePath);
    // Every copy of the game carries the access key, so it must not also let a room service in.
    if (!config_.announceKey.empty() && config_.announceKey == config_.apiKey)
      throw std::invalid_argument("the announce key must differ from the access key");
    if (!config_.publicUrl.empty() && !SharePage::IsPublicUrl(config_.publicUrl))
      throw std::invalid_argument("the public address must be an http:// or https:// address with a host");
    if (!config_.assetsDir.empty()) {
      auto names = SharePage::LoadCourseNames(config_.assetsDir);
      for (const auto& [id, name] : names) courses_.insert(id);
      share_ = SharePage(std::move(names));
    }
  }

  // Stops the transport while the members its callback uses are still alive. After an explicit
  // Stop this is a second call, so HttpServer::Stop has to accept being repeated.
  ~Impl() { Stop(); }

  int Start() { return port_ = http_.Start(); }
  void Stop() { http_.Stop(); }
  int Port() const { return port_; }
  std::string BaseUrl() const {
    return "http://" + config_.host + ":" + std::to_string(port_) + config_.basePath;
  }
  std::string ShareUrl() const { return port_ == 0 ? std::string() : SharePage::Address(PublicUrl()); }

 private:
  HttpServerConfig Transport(const ServerConfig& config) {
    HttpServerConfig transport = TransportConfig(config);
    transport.finished = [this](const HttpExchange& exchange) { Finished(exchange); };
    return transport;
  }

  HttpReply Answer(const HttpRequest& request) {
    std::string_view path = request.target;
    if (const auto query = path.find('?'); query != std::string_view::npos) path = path.substr(0, query);
    const bool read = request.method == "GET" || request.method == "HEAD";
    if (read && path == "/healthz") return Health();
    if (read && path == kMetricsPath) return Metrics(request);
    if (request.method == "GET" && path == SharePage::kPath) return Share(request);
    const std::string_view base = config_.basePath;
    if (request.method == "POST" && path.size() > base.size() + 1 && path.substr(0, base.size()) == base &&
        path[base.size()] == '/' && IsScriptName(path.substr(base.size() + 1))) {
      return RunScript(path, path.substr(base.size() + 1), request);
    }
    return Error(404, ErrorCode::kUnknownScript, "no such script");
  }

  // The label a request is counted under: a known script, or one of the few other pages.
  std::string_view MetricsLabel(std::string_view path) const {
    const std::string_view base = config_.basePath;
    if (path.size() > base.size() + 1 && path.substr(0, base.size()) == base && path[base.size()] == '/') {
      const auto name = path.substr(base.size() + 1);
      if (name == room_directory::kAnnounceScript) return room_directory::kAnnounceScript;
      const auto script = scripts_.find(std::string(name));
      if (script != scripts_.end()) return script->first;
    }
    if (path == "/healthz") return "healthz";
    if (path == SharePage::kPath) return "share";
    if (path == kMetricsPath) return "metrics";
    return "other";
  }

  void Finished(const HttpExchange& exchange) {
    metrics_.CountRequest(MetricsLabel(exchange.path), exchange.status, exchange.duration);
    if (config_.accessLog) config_.accessLog(AccessLogLine(exchange, std::chrono::system_clock::now()));
  }

  HttpReply Metrics(const HttpRequest& request) {
    if (!metricsKey_) return Error(404, ErrorCode::kUnknownScript, "no such script");
    constexpr std::string_view kBearer = "Bearer ";
    const std::string_view given = request.authorization;
    if (!given.starts_with(kBearer) || !metricsKey_->Matches(given.substr(kBearer.size())))
      return Error(403, ErrorCode::kAccessDenied, "access denied");
    return {200, metrics_.Text(http_.OpenConnections()), "text/plain; version=0.0.4; charset=utf-8", {}};
  }

  HttpReply Health() {
    bool healthy = false;
    try {
      healthy = storage_->Ping();
    } catch (const std::exception& fault) {
      Fault("/healthz", fault.what());
    }
    if (!healthy) metrics_.CountDatabaseError();
    return {healthy ? 200 : 503, Json{{"status", healthy ? "ok" : "unavailable"}}.dump()};
  }

  HttpReply Share(const HttpRequest& request) {
    const std::string_view target = request.target;
    const size_t question = target.find('?');
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
    try {
      return share_.Answer(query, request.acceptLanguage, *storage_, PublicUrl());
    } catch (const std::exception& fault) {
      Fault(SharePage::kPath, fault.what());
      return Error(500, ErrorCode::kServerFault, "server fault");
    }
  }

  HttpReply RunScript(std::string_view path, std::string_view name, const HttpRequest& request) {
    try {
      if (request.contentType.starts_with("multipart/"))
        throw RequestError(ErrorCode::kBadRequest, 400, "expected a URL-encoded form");
      const Form form = Form::ParseUrlEncoded(request.body);
      // Room services announce themselves with a key of their own; the game's key opens the rest.
      if (name == room_directory::kAnnounceScript) {
        const char* announceField = room_directory::kAnnounceKeyField;
        if (!announceKey_ || !form.Has(announceField) || !announceKey_->Matches(form.Text(announceField)))
          throw RequestError(ErrorCode::kAccessDenied, 403, "access denied");
        return {200, AnnounceRoomService(form, *storage_).Dump()};
      }
      const char* keyField = game::contract::field::kApiKey;
      if (!form.Has(keyField) || !key_.Matches(form.Text(keyField))) {
        throw RequestError(ErrorCode::kAccessDenied, 403, "access denied");
      }
      const auto script = scripts_.find(std::string(name));
      if (script == scripts_.end()) throw RequestError(ErrorCode::kUnknownScript, 404, "no such script");
      CheckCourse(form);
      return {200, script->second(form, *storage_).Dump()};
    } catch (const RequestError& refusal) {
      return Error(refusal.HttpStatus(), refusal.Code(), refusal.what());
    } catch (const DatabaseUnavailable& fault) {
      Fault(path, fault.what());
      metrics_.CountDatabaseError();
      return Error(503, ErrorCode::kServerFault, "database unavailable, try again");
    } catch (const std::exception& fault) {
      Fault(path, fault.what());
      metrics_.CountDatabaseError();
      return Error(500, ErrorCode::kServerFault, "server fault");
    }
  }

  // With the game's course list at hand, a course id must name one of its courses: records on
  // made-up courses would fill rankings nobody can reach.
  void CheckCourse(const Form& form) const {
    const char* field = game::contract::field::kTrackId;
    if (courses_.empty() || !form.Has(field)) return;
    const std::string trackId = form.TrackId(field);
    if (!courses_.contains(static_cast<int>(ParseDecimal(trackId).value_or(0))))
      throw RequestError::BadField(field, "no such course");
  }

  std::string PublicUrl() const {
    return config_.publicUrl.empty() ? "http://" + config_.host + ":" + std::to_string(port_.load())
                                     : config_.publicUrl;
  }

  void Fault(std::string_view path, std::string_view what) {
    if (config_.faultLog) config_.faultLog("fault in " + EscapeForLog(path) + ": " + EscapeForLog(what));
  }

  static constexpr std::string_view kMetricsPath = "/metrics";

  ServerConfig config_;
  ApiKey key_;
  std::optional<ApiKey> metricsKey_ =
      config_.metricsKey.empty() ? std::nullopt : std::optional<ApiKey>(ApiKey(config_.metricsKey));
  std::optional<ApiKey> announceKey_ =
      config_.announceKey.empty() ? std::nullopt : std::optional<ApiKey>(ApiKey(config_.announceKey));
  std::set<int> courses_;
  ServerMetrics metrics_;
  std::shared_ptr<Storage> storage_;
  ScriptTable scripts_;
  SharePage share_{{}};
  HttpServer http_;
  // Set once Start has bound; the share page of a request racing the bind names port 0.
  std::atomic<int> port_ = 0;
};

EmbeddedServer::EmbeddedServer(ServerConfig config)
    : EmbeddedServer(config,
                     std::shared_ptr<Storage>(OpenStorage(
                         config.database, static_cast<size_t>(config.threads > 0 ? config.threads : 1)))) {}

namespace {

ScriptTable ScriptsFor(const ServerConfig& config, std::optional<ScriptTable> scripts) {
  if (scripts) return std::move(*scripts);
  RecordRules rules{RunVerifier::FromAssets(config.assetsDir), config.requireVerified};
  if (rules.requireVerified && rules.verifier == nullptr)
    throw std::invalid_argument("verified records need the game's assets folder, to drive the runs again on");
  return GameScripts(std::move(rules));
}

}  // namespace

EmbeddedServer::EmbeddedServer(ServerConfig config, std::shared_ptr<Storage> storage,
                               std::optional<ScriptTable> scripts)
    : impl_(std::make_unique<Impl>(config, std::move(storage), ScriptsFor(config, std::move(scripts)))) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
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
std::string EmbeddedServer::ShareUrl() const {
  return impl_->ShareUrl();
}

}  // namespace backend
