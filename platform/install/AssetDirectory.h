#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Where the game's assets are, wherever the program was started from:
//   1. $MOWRACE_ASSETS, when set (and then only there: a wrong value is reported, not skipped);
//   2. "assets" beside the executable (the build tree links it there);
//   3. <executable>/../share/mowrace/assets, an installed copy under whichever prefix it landed in;
//   4. the share folder of the prefix the program was configured for.
// A folder counts as assets when it holds a MasterData folder.
class AssetDirectory {
 public:
  static constexpr const char* kEnvironmentVariable = "MOWRACE_ASSETS";

  struct Lookup {
    std::optional<std::filesystem::path> found;
    // Every place looked at, in order, for the message when nothing was found.
    std::vector<std::filesystem::path> tried;
    // One line for the player: where the assets were looked for and how to point at them.
    std::string Problem() const;
  };

  using Environment = std::function<std::optional<std::string>(const char* name)>;

  static Lookup Find(const Environment& environment, const std::filesystem::path& executable,
                     const std::filesystem::path& installedAssets);
  // The lookup for this process: its environment, its executable, its configured prefix.
  static Lookup FindForThisProgram(const std::filesystem::path& installedAssets);

  static bool LooksLikeAssets(const std::filesystem::path& dir);
  // The running program's own file (from /proc/self/exe); empty when it cannot be told.
  static std::filesystem::path ExecutablePath();
};

}  // namespace platform
