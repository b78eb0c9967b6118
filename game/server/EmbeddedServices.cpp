#include "game/server/EmbeddedServices.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>

#include "backend/EmbeddedServer.h"
#include "backend/SharePage.h"
#include "engine/core/Resources.h"
#include "platform/net/HttpClient.h"
#include "platform/net/LoopbackListener.h"
#include "platform/prefs/PrivateFile.h"
#include "sim/contract/ServerContract.h"

namespace game {
namespace {

// A server on this machine answers within milliseconds; waiting longer only delays the start.
constexpr std::chrono::milliseconds kProbeTimeout{2000};
constexpr std::size_t kKeyBytes = 24;

std::string LoopbackUrl(int port) {
  return "http://127.0.0.1:" + std::to_string(port) + backend::ServerConfig{}.basePath;
}

// The server's own sockets allow port sharing, so a second server would happily bind a port the first
// one holds and the kernel would split the players between two databases. A plain socket without that
// option tells whether anything at all holds the port.
bool PortIsFree(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  // Connections of a copy that just quit may linger in TIME_WAIT; they do not hold the port.
  const int yes = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool free = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return free;
}

std::unique_ptr<backend::EmbeddedServer> Serve(const std::string& key, const std::filesystem::path& dataDir,
                                               int port) {
  backend::ServerConfig config;
  config.host = "127.0.0.1";
  config.port = port;
  config.database = (dataDir / EmbeddedServices::kDatabaseFile).string();
  config.apiKey = key;
  // The share page names courses as the game does.
  if (!engine::Resources::Root().empty()) config.assetsDir = engine::Resources::Root().string();
  auto server = std::make_unique<backend::EmbeddedServer>(config);
  server->Start();
  return server;
}

bool ListenerIsOurs(int port) {
  const auto owners = platform::LoopbackListenerOwners(port);
  if (owners.empty()) return false;
  for (uid_t owner : owners)
    if (owner != geteuid()) return false;
  return true;
}

// Whether anything accepts connections on the loopback port: the cheap check, made often.
bool SomethingListens(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return true;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool listening = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return listening;
}

}  // namespace

// The watch over a server another copy of the game runs. Its thread checks every kWatchInterval that
// the port still has a listener of this user; once it has none, it takes the announcement lock and
// either joins the server another copy started in the meantime or starts one itself.
class EmbeddedServices::Handover {
 public:
  Handover(platform::ServerSettings settings, int port, std::filesystem::path dataDir)
      : settings_(std::move(settings)),
        port_(port),
        dataDir_(std::move(dataDir)),
        thread_([this] { Watch(); }) {}

  ~Handover() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  platform::ServerSettings Settings() const {
    std::lock_guard lock(mutex_);
    return settings_;
  }
  bool TookOver() const {
    std::lock_guard lock(mutex_);
    return server_ != nullptr;
  }
  std::optional<platform::ServerSettings> TakeChanged() {
    std::lock_guard lock(mutex_);
    if (!changed_) return std::nullopt;
    changed_ = false;
    return settings_;
  }

 private:
  void Watch() {
    std::unique_lock lock(mutex_);
    while (!stopping_ && !server_) {
      wake_.wait_for(lock, kWatchInterval, [&] { return stopping_; });
      if (stopping_) break;
      const int port = port_;
      lock.unlock();
      const bool there = SomethingListens(port) && ListenerIsOurs(port);
      if (!there) TakeOver();
      lock.lock();
    }
  }

  void TakeOver() {
    const std::filesystem::path file = ServerFile(dataDir_);
    platform::AnnouncementLock lock(dataDir_ / kRunFolder / "embedded-server.lock");
    const std::string key = Settings().apiKey;
    // Another copy may have been quicker; its server serves everyone, this copy included.
    if (auto announced = platform::PortAnnouncement::Read(file, /*withKey=*/true);
        announced && ListenerIsOurs(announced->port) &&
        Answers(LoopbackUrl(announced->port), announced->key)) {
      Switch(announced->port, announced->key, nullptr, {});
      return;
    }
    std::unique_ptr<backend::EmbeddedServer> server;
    try {
      try {
        server = Serve(key, dataDir_, PortIsFree(port_) ? port_ : 0);
      } catch (const std::runtime_error&) {
        server = Serve(key, dataDir_, 0);
      }
    } catch (const std::exception& error) {
      // Tried again at the next check; the channel's requests fail meanwhile, as they would anyway.
      std::fprintf(stderr,
                   "mowrace: the game server of the other copy is gone and none could be started: %s\n",
                   error.what());
      return;
    }
    std::string problem;
    auto announcement = platform::OwnAnnouncement::Make(file, server->Port(), key, problem);
    if (!announcement.announced())
      std::fprintf(stderr, "mowrace: other copies of the game cannot share this server: %s\n",
                   problem.c_str());
    const int port = server->Port();
    Switch(port, key, std::move(server), std::move(announcement));
  }

  void Switch(int port, const std::string& key, std::unique_ptr<backend::EmbeddedServer> server,
              platform::OwnAnnouncement announcement) {
    std::lock_guard lock(mutex_);
    if (port != port_ || key != settings_.apiKey) changed_ = true;
    port_ = port;
    settings_.serverUrl = LoopbackUrl(port);
    settings_.apiKey = key;
    server_ = std::move(server);
    announcement_ = std::move(announcement);
  }

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  platform::ServerSettings settings_;
  int port_;
  std::filesystem::path dataDir_;
  bool stopping_ = false;
  bool changed_ = false;
  // Declared before the thread, which may set them until it is joined.
  std::unique_ptr<backend::EmbeddedServer> server_;
  platform::OwnAnnouncement announcement_;
  std::thread thread_;
};

EmbeddedServices::Source EmbeddedServices::source() const {
  if (handover_ && handover_->TookOver()) return Source::TookOver;
  return source_;
}

platform::ServerSettings EmbeddedServices::ChannelSettings() const {
  return handover_ ? handover_->Settings() : settings_;
}

std::optional<platform::ServerSettings> EmbeddedServices::TakeChangedSettings() {
  return handover_ ? handover_->TakeChanged() : std::nullopt;
}

std::string EmbeddedServices::ShareUrl() const {
  if (source_ == Source::Configured) return "";
  // Both kinds of loopback server answer the page at their root, beside the scripts' base path.
  const std::string base = BaseUrl();
  const std::string basePath = backend::ServerConfig{}.basePath;
  const std::string root = base.ends_with(basePath) ? base.substr(0, base.size() - basePath.size()) : base;
  return root + std::string(backend::SharePage::kPath);
}

std::filesystem::path EmbeddedServices::ServerFile(const std::filesystem::path& dataDir) {
  return dataDir / kRunFolder / kServerFile;
}

EmbeddedServices EmbeddedServices::StartIfNeeded(const platform::ServerSettings& settings,
                                                 const std::filesystem::path& dataDir) {
  if (settings.HasServerUrl()) return EmbeddedServices(settings, Source::Configured, nullptr);

  std::filesystem::create_directories(dataDir);
  std::string announceProblem;
  const bool privateRun = platform::PrivateFile::EnsureDirectory(dataDir / kRunFolder, announceProblem);
  const std::filesystem::path file = ServerFile(dataDir);
  std::optional<platform::AnnouncementLock> lock;
  if (privateRun) lock.emplace(dataDir / kRunFolder / "embedded-server.lock");

  platform::ServerSettings channel = settings;
  if (privateRun) {
    // The key goes only to a listener of this user: the announcement may be stale and its port taken
    // over by anybody since.
    if (auto announced = platform::PortAnnouncement::Read(file, /*withKey=*/true);
        announced && ListenerIsOurs(announced->port) &&
        Answers(LoopbackUrl(announced->port), announced->key)) {
      channel.serverUrl = LoopbackUrl(announced->port);
      channel.apiKey = announced->key;
      EmbeddedServices reused(channel, Source::Reused, nullptr);
      reused.handover_ = std::make_unique<Handover>(channel, announced->port, dataDir);
      return reused;
    }
  }

  // The built-in key is known to everyone; a server anybody on the machine can reach gets its own.
  if (settings.apiKey == platform::ServerSettings::kDefaultApiKey)
    channel.apiKey = platform::PrivateFile::RandomHex(kKeyBytes);
  // A port held by anything else is left alone, and any free port will do.
  std::unique_ptr<backend::EmbeddedServer> server;
  try {
    server = Serve(channel.apiKey, dataDir, PortIsFree(settings.embeddedPort) ? settings.embeddedPort : 0);
  } catch (const std::runtime_error&) {
    // Taken between the check and the bind.
    server = Serve(channel.apiKey, dataDir, 0);
  }
  channel.serverUrl = server->BaseUrl();
  EmbeddedServices services(channel, Source::Started, std::move(server));

  if (privateRun)
    services.announcement_ =
        platform::OwnAnnouncement::Make(file, services.server_->Port(), channel.apiKey, announceProblem);
  services.announceProblem_ = services.announcement_.announced() ? std::string() : announceProblem;
  return services;
}

bool EmbeddedServices::Answers(const std::string& baseUrl, const std::string& apiKey) {
  // The player-data script needs no user and changes nothing, and it refuses a wrong key with 403, so
  // a 200 means "our server, and it takes our key".
  platform::HttpForm form;
  form.Add(contract::field::kApiKey, apiKey).Add(contract::field::kUserId, 0);
  const auto reply = platform::HttpClient::PostAndWait(baseUrl + "/" + contract::script::kGetPlayerData, form,
                                                       kProbeTimeout);
  if (reply.status != 200) return false;
  const auto json = nlohmann::json::parse(reply.body, nullptr, /*allow_exceptions=*/false);
  return json.is_object() && json.contains("grade");
}

EmbeddedServices::EmbeddedServices(platform::ServerSettings settings, Source source,
                                   std::unique_ptr<backend::EmbeddedServer> server)
    : settings_(std::move(settings)), source_(source), server_(std::move(server)) {}

EmbeddedServices::EmbeddedServices(EmbeddedServices&&) noexcept = default;
EmbeddedServices& EmbeddedServices::operator=(EmbeddedServices&&) noexcept = default;
EmbeddedServices::~EmbeddedServices() = default;

}  // namespace game
