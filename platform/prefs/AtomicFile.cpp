#include "platform/prefs/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

// Reads errno, so callers build the message before close or unlink can overwrite it.
std::string Describe(std::string_view what, const std::filesystem::path& path) {
  return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // write may accept only part of the data. If 4 of 10 bytes go out, the view shrinks to the
    // other 6 and the loop goes on; a call interrupted by a signal is repeated.
    ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool SyncDirectory(const std::filesystem::path& directory) {
  int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

std::filesystem::path AtomicFile::TemporaryPath(const std::filesystem::path& path) {
  std::filesystem::path temporary = path;
  // Appends to the full name, giving "mowrace.json.new" for "mowrace.json". Staying in the same
  // directory matters because rename cannot cross file systems.
  temporary += ".new";
  return temporary;
}

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, std::string& error) {
  const std::filesystem::path temporary = TemporaryPath(path);
  // O_TRUNC discards what an interrupted earlier write left here. The mode gives a newly created
  // file to its owner alone.
  int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    error = Describe("cannot create", temporary);
    return false;
  }
  if (!WriteAll(fd, bytes)) {
    error = Describe("cannot write", temporary);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::fsync(fd) != 0) {
    error = Describe("cannot sync", temporary);
    ::close(fd);
    ::unlink(temporary.c_str());
    return false;
  }
  // close can still report a delayed write error, so it is checked while the old file is in place.
  // The descriptor is not closed again on failure.
  if (::close(fd) != 0) {
    error = Describe("cannot close", temporary);
    ::unlink(temporary.c_str());
    return false;
  }
  if (::rename(temporary.c_str(), path.c_str()) != 0) {
    error = Describe("cannot replace", path);
    ::unlink(temporary.c_str());
    return false;
  }
  std::filesystem::path directory = path.parent_path();
  // A bare file name has an empty parent path, which open would reject.
  if (directory.empty()) directory = ".";
  if (!SyncDirectory(directory)) {
    // The new content is in place; only its survival of a power cut is in doubt.
    error = Describe("cannot sync directory", directory);
    return false;
  }
  return true;
}

std::optional<std::string> AtomicFile::Read(const std::filesystem::path& path, std::string& error,
                                            const ReadLimits& limits) {
  error.clear();
  // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer; what is
  // opened is then checked to be a regular file before anything is read from it.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT) error = Describe("cannot open", path);
    return std::nullopt;
  }
  auto fail = [&](std::string message) -> std::optional<std::string> {
    error = std::move(message);
    ::close(fd);
    return std::nullopt;
  };
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail(Describe("cannot examine", path));
  if (!S_ISREG(info.st_mode)) return fail(path.string() + " is not a regular file");
  const auto size = static_cast<std::uintmax_t>(info.st_size);
  if (size > limits.maxBytes) {
    return fail(path.string() + " is " + std::to_string(size) + " bytes, more than the " +
                std::to_string(limits.maxBytes) + " a valid file can have");
  }
  // Reads into `out` until it holds `want` bytes or the file ends.
  auto readUpTo = [&](std::string& out, std::size_t want) -> bool {
    char buffer[1 << 14];
    while (out.size() < want) {
      const std::size_t chunk = std::min(sizeof buffer, want - out.size());
      ssize_t got = ::read(fd, buffer, chunk);
      if (got < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      if (got == 0) break;
      out.append(buffer, static_cast<std::size_t>(got));
    }
    return true;
  };
  std::string content;
  if (!limits.requiredHeader.empty()) {
    if (!readUpTo(content, limits.requiredHeader.size())) return fail(Describe("cannot read", path));
    if (content != limits.requiredHeader)
      return fail(path.string() + " does not start with the expected header");
  }
  // The file may grow while it is read; one byte past the limit is enough to tell.
  const std::size_t cap =
      limits.maxBytes == std::numeric_limits<std::size_t>::max() ? limits.maxBytes : limits.maxBytes + 1;
  content.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, limits.maxBytes)));
  if (!readUpTo(content, cap)) return fail(Describe("cannot read", path));
  if (content.size() > limits.maxBytes) {
    return fail(path.string() + " grew past the " + std::to_string(limits.maxBytes) +
                " bytes a valid file can have while it was read");
  }
  ::close(fd);
  return content;
}

}  // namespace platform
