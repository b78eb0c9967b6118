/*
 * Reads and replaces files that must belong to the effective user with no group or other
 * permission bits, and makes random hex strings. A folder is checked by its path, a file through
 * its open descriptor. New content goes to a neighbouring file that is renamed over the target.
 * Failures come back as false or nothing with a reason in the error string, except in RandomHex,
 * which throws.
 */
#include "platform/prefs/PrivateFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace platform {
namespace {

// Takes its text from errno, so it has to run before a later call, such as close, can change it.
std::string Reason(const char* what) {
  return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

bool PrivateFile::EnsureDirectory(const std::filesystem::path& dir, std::string& error) {
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
    error = Reason(("cannot create " + dir.string()).c_str());
    return false;
  }
  struct stat info {};
  // lstat judges a symlink itself instead of its target, so a link to a folder fails the S_ISDIR
  // test below.
  if (lstat(dir.c_str(), &info) != 0) {
    error = Reason(dir.c_str());
    return false;
  }
  if (!S_ISDIR(info.st_mode)) {
    error = dir.string() + " is not a folder";
    return false;
  }
  if (info.st_uid != geteuid()) {
    error = dir.string() + " belongs to another user";
    return false;
  }
  // Mode 0755 & 077 leaves 055, so the folder is tightened; 0700 leaves 0 and chmod is skipped.
  if ((info.st_mode & 077) != 0 && chmod(dir.c_str(), 0700) != 0) {
    error = Reason(("cannot make " + dir.string() + " private").c_str());
    return false;
  }
  return true;
}

std::optional<std::string> PrivateFile::Read(const std::filesystem::path& path, std::size_t maxBytes,
                                             std::string& error) {
  error.clear();
  // O_NONBLOCK: a FIFO put in the file's place must not stall the start; it is refused below.
  const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    // A missing file keeps the cleared error, which is how the caller tells it from a refused one.
    if (errno != ENOENT) error = Reason(path.c_str());
    return std::nullopt;
  }
  struct stat info {};
  std::optional<std::string> text;
  // Asking the descriptor, not the path, keeps the checks and the read on the same file even if
  // the path is replaced meanwhile.
  if (fstat(fd, &info) != 0) {
    error = Reason(path.c_str());
  } else if (!S_ISREG(info.st_mode)) {
    error = path.string() + " is not a regular file";
  } else if (info.st_uid != geteuid()) {
    error = path.string() + " belongs to another user";
  } else if ((info.st_mode & 077) != 0) {
    // Unlike a folder, a file with loose permissions is refused, not repaired.
    error = path.string() + " can be read or changed by other users";
  } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
    error = path.string() + " is too large";
  } else {
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    // If the file turned out shorter than fstat said, this drops the unused zero bytes.
    bytes.resize(done);
    text = std::move(bytes);
  }
  close(fd);
  return text;
}

bool PrivateFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const std::filesystem::path aside = path.string() + ".new-" + std::to_string(getpid());
  // O_EXCL fails on an existing name, so a leftover from an earlier process with the same pid has
  // to go first.
  unlink(aside.c_str());
  const int fd = open(aside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Reason(aside.c_str());
    return false;
  }
  std::size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The umask cannot widen a created file, but it can narrow it; 0600 is what the reader expects.
  ok = ok && fchmod(fd, 0600) == 0;
  if (!ok) error = Reason(aside.c_str());
  close(fd);
  // Within one folder rename swaps the file in one step: a reader opens the old content or the
  // new, not a mixture.
  if (ok && rename(aside.c_str(), path.c_str()) != 0) {
    error = Reason(path.c_str());
    ok = false;
  }
  if (!ok) unlink(aside.c_str());
  return ok;
}

std::string PrivateFile::RandomHex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  std::size_t done = 0;
  while (done < raw.size()) {
    const ssize_t n = getrandom(raw.data() + done, raw.size() - done, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw std::runtime_error(Reason("no random source for the server key"));
    done += static_cast<std::size_t>(n);
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(bytes * 2);
  for (unsigned char b : raw) {
    // High half first: byte 0xA7 gives 10 and 7, written as "a7".
    hex.push_back(kDigits[b >> 4]);
    hex.push_back(kDigits[b & 15]);
  }
  return hex;
}

}  // namespace platform
