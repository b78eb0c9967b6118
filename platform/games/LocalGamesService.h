#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/games/GamesService.h"

namespace platform {

// The games service of one machine: signing in means the local profile (a setting can make it fail, as
// a player without an account would), and achievements are kept in the profile directory:
//
//   achievements.json   {"achievements": [{"id": "mission_0011", "percent": 100,
//                                          "time": "2026-05-01T09:30:12.345Z"}, …]}
//
// written whole and crash-safe on every change. Progress only ever goes up. A file that cannot be read
// is moved aside ("achievements.json.unreadable") with a line on stderr, and the player starts afresh.
// The achievements screen is the game's own; it is handed in as `SetAchievementsScreen`.
class LocalGamesService : public GamesService {
 public:
  static constexpr const char* kFileName = "achievements.json";
  static constexpr std::size_t kMaxIdLength = 128;

  struct Achievement {
    std::string id;
    double percent = 0;
    std::string time;  // UTC, when last raised
    bool unlocked() const { return percent >= 100.0; }
  };

  LocalGamesService(std::filesystem::path profileDirectory, bool signInAllowed);

  bool IsSignedIn() const override { return signedIn_; }
  void Activate() override { active_ = true; }
  void SignIn(std::function<void(bool success)> done) override;
  void ShowAchievementsScreen() override;
  void ReportProgress(const std::string& achievementId, double percent,
                      std::function<void(bool success)> done) override;

  void SetAchievementsScreen(std::function<void()> open) { screen_ = std::move(open); }
  // The local player's name on the service: the profile's folder name.
  const std::string& playerId() const { return playerId_; }
  const std::vector<Achievement>& achievements() const { return achievements_; }
  const Achievement* Find(std::string_view id) const;
  std::filesystem::path file() const { return directory_ / kFileName; }

  // Printable ASCII without quotes or backslashes, 1..kMaxIdLength long.
  static bool IsValidId(std::string_view id);

 private:
  void Read();
  bool Write();

  std::filesystem::path directory_;
  bool signInAllowed_;
  bool active_ = false;
  bool signedIn_ = false;
  std::string playerId_;
  std::vector<Achievement> achievements_;
  std::function<void()> screen_;
};

}  // namespace platform
