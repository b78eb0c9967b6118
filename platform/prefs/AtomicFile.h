#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whole-file reads and crash-safe whole-file replacement.
class AtomicFile {
 public:
  // Replaces `path` with `bytes` so that a crash or power loss at any moment leaves either the old file
  // or the new one: the bytes go to a sibling temporary file, which is synced, renamed over `path`, and
  // then the directory is synced so the rename itself is durable. On failure `error` says why and the
  // old file is untouched.
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);

  // The whole content, or nothing with `error` set when the file exists but cannot be read. A missing
  // file gives nothing with an empty `error`.
  static std::optional<std::string> Read(const std::filesystem::path& path, std::string& error);

  // The temporary sibling used by Write; left behind only by a crash in the middle of a write.
  static std::filesystem::path TemporaryPath(const std::filesystem::path& path);
};

}  // namespace platform
