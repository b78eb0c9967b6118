#pragma once

#include <functional>
#include <string>

namespace platform {

// A games service: the player signs in once, unlocks achievements, and can look at them on the
// service's own screen. Answers arrive on the main thread.
class GamesService {
 public:
  virtual ~GamesService() = default;
  virtual bool IsSignedIn() const = 0;
  // Set the service up with its default client configuration and make it the one the game talks to.
  virtual void Activate() = 0;
  virtual void SignIn(std::function<void(bool success)> done) = 0;
  virtual void ShowAchievementsScreen() = 0;
  // Progress in percent; 100 unlocks. `done` may be empty.
  virtual void ReportProgress(const std::string& achievementId, double percent,
                              std::function<void(bool success)> done) = 0;
};

}  // namespace platform
