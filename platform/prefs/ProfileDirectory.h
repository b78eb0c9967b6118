#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Where a player's saved state lives. The base is $MOWRACE_PROFILE_DIR when set (tests and scripted
// runs), otherwise the user's data directory for the game. `--profile NAME` keeps a separate player in
// base/profiles/NAME, so two windows on one machine can race each other.
class ProfileDirectory {
 public:
  static constexpr const char* kEnvironmentVariable = "MOWRACE_PROFILE_DIR";

  // The NAME of "--profile NAME" or "--profile=NAME", if given. Throws std::invalid_argument when the
  // option has no value or the name is not a plain profile name.
  static std::optional<std::string> NameFromArguments(int argc, const char* const* argv);

  // Letters, digits, '-' and '_', at most 64 of them: a name that can only ever be one folder.
  static bool IsValidName(std::string_view name);

  static std::filesystem::path Base();
  // Throws std::invalid_argument for a name IsValidName rejects.
  static std::filesystem::path Resolve(const std::optional<std::string>& profileName);
};

}  // namespace platform
