/*
 * Turns the command line and the environment into the folder for a player's saved state.
 * NameFromArguments checks each name while parsing and Resolve checks again, so a name becomes
 * part of a path only after IsValidName has passed it.
 */
#include "platform/prefs/ProfileDirectory.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace platform {

std::optional<std::string> ProfileDirectory::NameFromArguments(int argc, const char* const* argv) {
  constexpr std::string_view kOption = "--profile";
  std::optional<std::string> name;
  // The last profile option wins, but an invalid earlier one still throws.
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == kOption) {
      if (i + 1 >= argc) throw std::invalid_argument("--profile needs a profile name");
      name = argv[++i];
    } else if (arg.substr(0, kOption.size() + 1) == "--profile=") {
      // The prefix is 10 characters long, so "--profile=ann" gives "ann"; "--profile=" gives an
      // empty name, which IsValidName rejects.
      name = std::string(arg.substr(kOption.size() + 1));
    } else {
      continue;
    }
    if (!IsValidName(*name)) {
      throw std::invalid_argument("profile name \"" + *name +
                                  "\" may only use letters, digits, '-' and '_' (at most 64)");
    }
  }
  return name;
}

bool ProfileDirectory::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (char c : name) {
    // Without '.' and '/', a name cannot climb out of the profiles folder or reach below it.
    bool plain =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

std::filesystem::path ProfileDirectory::Base() {
  // A variable that is set but empty counts as unset.
  if (const char* dir = std::getenv(kEnvironmentVariable); dir != nullptr && *dir != '\0') return dir;
  if (char* pref = SDL_GetPrefPath("mowrace", "mowrace")) {
    std::filesystem::path path(pref);
    // SDL allocated this string; the path holds its own copy by now.
    SDL_free(pref);
    return path;
  }
  std::fprintf(stderr, "mowrace: no user data directory (%s); keeping settings in ./mowrace-profile\n",
               SDL_GetError());
  return std::filesystem::current_path() / "mowrace-profile";
}

std::filesystem::path ProfileDirectory::Resolve(const std::optional<std::string>& profileName) {
  if (!profileName) return Base();
  if (!IsValidName(*profileName)) throw std::invalid_argument("bad profile name \"" + *profileName + "\"");
  return Base() / "profiles" / *profileName;
}

}  // namespace platform
