#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// The shared access key every request carries in its "api" field. The built-in value only serves a
// server that nobody else can reach (the game's own loopback server); a deployment sets its own.
class ApiKey {
 public:
  static constexpr std::string_view kDefault = "mowracelocal7k2q9x4vd";

  explicit ApiKey(std::string key);

  // Precedence: the key file, then MOWRACE_API_KEY, then the built-in default. Throws when the file
  // cannot be read or the key is unusable.
  static ApiKey Load(const std::optional<std::filesystem::path>& keyFile);

  // Compares in time independent of where the texts differ, so the key cannot be guessed byte by byte.
  bool Matches(std::string_view candidate) const;

  bool IsDefault() const { return key_ == kDefault; }
  const std::string& Value() const { return key_; }

 private:
  std::string key_;
};

}  // namespace backend
