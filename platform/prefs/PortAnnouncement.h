#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The port of a service this user's game started on loopback, written for the user's other copies of
// the game to find: a private file (PrivateFile: folder 0700, file 0600) holding the port, the process
// that announced it and, for a service with one, its access key.
struct PortAnnouncement {
  int port = 0;
  long pid = 0;
  std::string key;

  // The announcement in `file`, or nothing when it is missing, not private, malformed, names no valid
  // port, or lacks a key where `withKey` asks for one.
  static std::optional<PortAnnouncement> Read(const std::filesystem::path& file, bool withKey);
};

// The announcement this process made. It is withdrawn when it goes: the file is removed, but only while
// it is still ours, since a copy started later may have announced its own service there since.
class OwnAnnouncement {
 public:
  OwnAnnouncement() = default;
  // Announces `port` (and `key`, when not empty) in `file`; on failure nothing is announced and
  // `problem` says why.
  static OwnAnnouncement Make(const std::filesystem::path& file, int port, const std::string& key,
                              std::string& problem);
  ~OwnAnnouncement();
  OwnAnnouncement(OwnAnnouncement&& other) noexcept;
  OwnAnnouncement& operator=(OwnAnnouncement&& other) noexcept;
  OwnAnnouncement(const OwnAnnouncement&) = delete;
  OwnAnnouncement& operator=(const OwnAnnouncement&) = delete;

  bool announced() const { return !file_.empty(); }
  void Withdraw();

 private:
  std::filesystem::path file_;
  int port_ = 0;
};

// Held while one copy of the game decides whether to reuse an announced service or start its own, so
// two copies started together do not both start one and announce it over each other (an exclusive
// lock on `file`, released when this goes).
class AnnouncementLock {
 public:
  explicit AnnouncementLock(const std::filesystem::path& file);
  ~AnnouncementLock();
  AnnouncementLock(const AnnouncementLock&) = delete;
  AnnouncementLock& operator=(const AnnouncementLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace platform
