#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What a reader accepts before it commits memory to a file.
struct FileReadLimits {
  std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
  // The file must begin with these bytes; they are checked before the rest is read.
  std::string_view requiredHeader;
};

// Whole-file reads and crash-safe whole-file replacement.
class AtomicFile {
 public:
  // Replaces `path` with `bytes` so that a crash or power loss at any moment leaves either the old file
  // or the new one: the bytes go to a sibling temporary file, which is synced, renamed over `path`, and
  // then the directory is synced so the rename itself is durable. On failure `error` says why and the
  // old file is untouched.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);

  using ReadLimits = FileReadLimits;

  // The whole content, or nothing with `error` set when the file exists but cannot be used: it is not a
  // regular file (a FIFO, a device, a directory, or a link to one), it is larger than `limits.maxBytes`,
  // or it does not start with `limits.requiredHeader`. A missing file gives nothing with an empty `error`.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error,
                                         const ReadLimits& limits = {});

  // The temporary sibling used by Write; left behind only by a crash in the middle of a write.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace platform
