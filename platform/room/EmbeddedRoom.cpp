#include "platform/room/EmbeddedRoom.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net/LoopbackListener.h"
#include "platform/prefs/PrivateFile.h"
#include "room/RoomClient.h"
#include "room/RoomServer.h"

namespace platform {
namespace {

// A service on this machine greets within milliseconds; waiting longer only delays the start.
constexpr std::chrono::milliseconds kProbeTimeout{1500};

bool SocketIsOurs(int port) {
  const auto owners = LoopbackUdpOwners(port);
  if (owners.empty()) return false;
  for (uid_t owner : owners)
    if (owner != geteuid()) return false;
  return true;
}

}  // namespace

std::filesystem::path EmbeddedRoom::RoomFile(const std::filesystem::path& dataDir) {
  return dataDir / kRunFolder / kRoomFile;
}

bool EmbeddedRoom::Answers(const std::string& host, std::uint16_t port, const std::string& appVersion,
                           std::chrono::milliseconds timeout) {
  room::RoomClient client;
  bool greeted = false;
  bool ended = false;
  client.Callbacks().onConnectedMaster = [&] { greeted = true; };
  client.Callbacks().onConnectFailed = [&](room::DisconnectCause) { ended = true; };
  client.Callbacks().onConnectionLost = [&](room::DisconnectCause) { ended = true; };
  client.Callbacks().onDisconnected = [&] { ended = true; };
  room::ConnectSettings settings;
  settings.host = host;
  settings.port = port;
  settings.appVersion = appVersion;
  settings.disconnectTimeoutMs = static_cast<std::uint32_t>(timeout.count());
  if (!client.Connect(settings)) return false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!greeted && !ended && std::chrono::steady_clock::now() < deadline) {
    client.Service();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (greeted) {
    // Say goodbye so the service frees the slot at once instead of after its time-out.
    client.Disconnect();
    const auto goodbye = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    while (!ended && std::chrono::steady_clock::now() < goodbye) {
      client.Service();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  return greeted;
}

EmbeddedRoom EmbeddedRoom::StartIfNeeded(const RoomSettings& settings, const std::filesystem::path& dataDir,
                                         const std::string& appVersion) {
  if (settings.HasAddress()) return EmbeddedRoom(settings, Source::Configured, nullptr);

  std::filesystem::create_directories(dataDir);
  std::string announceProblem;
  const bool privateRun = PrivateFile::EnsureDirectory(dataDir / kRunFolder, announceProblem);
  const std::filesystem::path file = RoomFile(dataDir);
  std::optional<AnnouncementLock> lock;
  if (privateRun) lock.emplace(dataDir / kRunFolder / "embedded-room.lock");

  RoomSettings address;
  address.host = "127.0.0.1";
  if (privateRun) {
    if (auto announced = PortAnnouncement::Read(file, /*withKey=*/false);
        announced && SocketIsOurs(announced->port) &&
        Answers(address.host, static_cast<std::uint16_t>(announced->port), appVersion, kProbeTimeout)) {
      address.port = static_cast<std::uint16_t>(announced->port);
      return EmbeddedRoom(address, Source::Reused, nullptr);
    }
  }

  room::RoomServerOptions options;
  options.host = address.host;
  options.port = 0;
  auto server = std::make_unique<room::RoomServer>(options);
  address.port = server->Start();
  EmbeddedRoom embedded(address, Source::Started, std::move(server));

  if (privateRun) embedded.announcement_ = OwnAnnouncement::Make(file, address.port, "", announceProblem);
  embedded.announceProblem_ = embedded.announcement_.announced() ? std::string() : announceProblem;
  return embedded;
}

EmbeddedRoom::EmbeddedRoom(RoomSettings address, Source source, std::unique_ptr<room::RoomServer> server)
    : address_(std::move(address)), source_(source), server_(std::move(server)) {}

EmbeddedRoom::EmbeddedRoom(EmbeddedRoom&&) noexcept = default;
EmbeddedRoom& EmbeddedRoom::operator=(EmbeddedRoom&&) noexcept = default;

EmbeddedRoom::~EmbeddedRoom() {
  if (server_) server_->Stop();
}

}  // namespace platform
