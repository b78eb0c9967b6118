#include "platform/prefs/PortAnnouncement.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <system_error>
#include <utility>

#include "platform/prefs/PrivateFile.h"

namespace platform {

namespace {
constexpr std::size_t kFileLimit = 4096;
}

std::optional<PortAnnouncement> PortAnnouncement::Read(const std::filesystem::path& file, bool withKey) {
  std::string error;
  const auto text = PrivateFile::Read(file, kFileLimit, error);
  if (!text) return std::nullopt;
  const auto json = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (!json.is_object()) return std::nullopt;
  const auto port = json.find("port");
  const auto pid = json.find("pid");
  if (port == json.end() || !port->is_number_integer() || pid == json.end() || !pid->is_number_integer())
    return std::nullopt;
  PortAnnouncement a{port->get<int>(), pid->get<long>(), {}};
  if (a.port < 1 || a.port > 65535) return std::nullopt;
  if (withKey) {
    const auto key = json.find("key");
    if (key == json.end() || !key->is_string() || key->get<std::string>().empty()) return std::nullopt;
    a.key = key->get<std::string>();
  }
  return a;
}

OwnAnnouncement OwnAnnouncement::Make(const std::filesystem::path& file, int port, const std::string& key,
                                      std::string& problem) {
  nlohmann::json announcement = {{"port", port}, {"pid", static_cast<long>(getpid())}};
  if (!key.empty()) announcement["key"] = key;
  OwnAnnouncement own;
  if (PrivateFile::Write(file, announcement.dump(), problem)) {
    own.file_ = file;
    own.port_ = port;
  }
  return own;
}

void OwnAnnouncement::Withdraw() {
  if (file_.empty()) return;
  if (auto announced = PortAnnouncement::Read(file_, false);
      announced && announced->pid == static_cast<long>(getpid()) && announced->port == port_) {
    std::error_code ignored;
    std::filesystem::remove(file_, ignored);
  }
  file_.clear();
}

OwnAnnouncement::~OwnAnnouncement() {
  Withdraw();
}

OwnAnnouncement::OwnAnnouncement(OwnAnnouncement&& other) noexcept
    : file_(std::exchange(other.file_, {})), port_(other.port_) {}

OwnAnnouncement& OwnAnnouncement::operator=(OwnAnnouncement&& other) noexcept {
  if (this != &other) {
    Withdraw();
    file_ = std::exchange(other.file_, {});
    port_ = other.port_;
  }
  return *this;
}

AnnouncementLock::AnnouncementLock(const std::filesystem::path& file) {
  fd_ = open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd_ >= 0) flock(fd_, LOCK_EX);
}

AnnouncementLock::~AnnouncementLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace platform
