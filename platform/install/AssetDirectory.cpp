/*
 * Searches a fixed list of places for the game's assets and takes the first that holds the
 * expected folder. Find gets the environment, executable and installed path as arguments, so it
 * can run without the real process; FindForThisProgram supplies the real ones. Every place tried
 * is recorded, and Problem turns that record into the message for the player.
 */
#include "platform/install/AssetDirectory.h"

#include <cstdlib>
#include <system_error>

namespace platform {

// An empty path is refused first, since joining it would test a MasterData folder in the working
// directory.
bool AssetDirectory::LooksLikeAssets(const std::filesystem::path& dir) {
  std::error_code ec;
  return !dir.empty() && std::filesystem::is_directory(dir / "MasterData", ec);
}

std::filesystem::path AssetDirectory::ExecutablePath() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self;
}

AssetDirectory::Lookup AssetDirectory::Find(const Environment& environment,
                                            const std::filesystem::path& executable,
                                            const std::filesystem::path& installedAssets) {
  Lookup lookup;
  auto consider = [&lookup](const std::filesystem::path& dir) {
    lookup.tried.push_back(dir);
    if (!LooksLikeAssets(dir)) return false;
    std::error_code ec;
    const auto absolute = std::filesystem::absolute(dir, ec);
    lookup.found = ec ? dir : absolute.lexically_normal();
    return true;
  };
  // A wrong value ends the search with `found` empty and this one place in `tried`.
  if (auto explicitDir = environment(kEnvironmentVariable)) {
    consider(*explicitDir);
    return lookup;
  }
  if (!executable.empty()) {
    const std::filesystem::path beside = executable.parent_path();
    // For /opt/game/bin/mowrace this tries /opt/game/bin/assets, then
    // /opt/game/share/mowrace/assets.
    if (consider(beside / "assets")) return lookup;
    if (consider((beside / ".." / "share" / "mowrace" / "assets").lexically_normal())) return lookup;
  }
  if (!installedAssets.empty()) consider(installedAssets);
  return lookup;
}

AssetDirectory::Lookup AssetDirectory::FindForThisProgram(const std::filesystem::path& installedAssets) {
  const Environment environment = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    // A variable set to an empty string counts as unset, so the search goes on to the other
    // places.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
  };
  return Find(environment, ExecutablePath(), installedAssets);
}

std::string AssetDirectory::Lookup::Problem() const {
  std::string text = "cannot find the game's assets (a folder with MasterData); looked in";
  for (size_t i = 0; i < tried.size(); ++i) text += (i == 0 ? " " : ", ") + tried[i].string();
  if (tried.empty()) text += " no place at all";
  text += ". Set ";
  text += kEnvironmentVariable;
  text += " to the assets folder, or reinstall the game.";
  return text;
}

}  // namespace platform
