#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Files only this user can read or change: a folder of mode 0700 owned by the user, files of mode 0600
// owned by the user. Anything else (a symlink, another owner, looser modes, a FIFO) is refused, because
// whoever can write such a file could make the game trust them.
class PrivateFile {
 public:
  // Creates `dir` (mode 0700) when missing and tightens an own folder's mode to 0700. False, with the
  // reason in `error`, for a symlink, a non-folder or a folder of another user.
  static bool EnsureDirectory(const std::filesystem::path& dir, std::string& error);

  // The content of a regular file of this user with no group or other access, at most `maxBytes`.
  // Nothing for a missing file (empty `error`) or a refused one (`error` says why).
  static std::optional<std::string> Read(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& error);

  // Replaces `path` with a new file of mode 0600 holding `bytes` (written aside, then renamed over).
  static bool Write(const std::filesystem::path& path, std::string_view bytes, std::string& error);

  // `bytes` bytes from the kernel's random source as lower-case hex. Throws std::runtime_error when the
  // source fails, rather than hand out a guessable key.
  static std::string RandomHex(std::size_t bytes);
};

}  // namespace platform
