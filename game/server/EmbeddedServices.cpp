#include "game/server/EmbeddedServices.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "backend/EmbeddedServer.h"
#include "platform/net/HttpClient.h"
#include "game/contract/ServerContract.h"

namespace game {
namespace {

// A server on this machine answers within milliseconds; waiting longer only delays the start.
constexpr std::chrono::milliseconds kProbeTimeout{2000};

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

std::unique_ptr<backend::EmbeddedServer> Serve(const platform::ServerSettings& settings,
                                               const std::filesystem::path& dataDir, int port) {
  backend::ServerConfig config;
  config.host = "127.0.0.1";
  config.port = port;
  config.database = (dataDir / EmbeddedServices::kDatabaseFile).string();
  config.apiKey = settings.apiKey;
  auto server = std::make_unique<backend::EmbeddedServer>(config);
  server->Start();
  return server;
}

}  // namespace

EmbeddedServices EmbeddedServices::StartIfNeeded(const platform::ServerSettings& settings,
                                                 const std::filesystem::path& dataDir) {
  if (settings.HasServerUrl()) return EmbeddedServices(settings, Source::Configured, nullptr);

  platform::ServerSettings channel = settings;
  const std::string shared = LoopbackUrl(settings.embeddedPort);
  if (Answers(shared, settings.apiKey)) {
    channel.serverUrl = shared;
    return EmbeddedServices(channel, Source::Reused, nullptr);
  }

  std::filesystem::create_directories(dataDir);
  // A port held by something that is not our server (or is one with another key) is left alone, and
  // any free port will do.
  std::unique_ptr<backend::EmbeddedServer> server;
  try {
    server = Serve(settings, dataDir, PortIsFree(settings.embeddedPort) ? settings.embeddedPort : 0);
  } catch (const std::runtime_error&) {
    // Taken between the check and the bind.
    server = Serve(settings, dataDir, 0);
  }
  channel.serverUrl = server->BaseUrl();
  return EmbeddedServices(channel, Source::Started, std::move(server));
}

bool EmbeddedServices::Answers(const std::string& baseUrl, const std::string& apiKey) {
  // The player-data script needs no user and changes nothing, and it refuses a wrong key with 403, so
  // a 200 means "our server, and it takes our key".
  platform::HttpForm form;
  form.Add(contract::field::kApiKey, apiKey).Add(contract::field::kUserId, 0);
  const auto reply =
      platform::HttpClient::PostAndWait(baseUrl + "/" + contract::script::kGetPlayerData, form, kProbeTimeout);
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
