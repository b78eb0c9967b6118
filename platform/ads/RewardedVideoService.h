#pragma once

#include <functional>
#include <string>

namespace platform {

// A rewarded-video ad service: initialise it once, load a video for an ad unit, show it when loaded.
// What happened comes back through five events, always on the main thread:
//   loaded, failedToLoad(reason), rewarded(type, amount) when the video has been watched far enough,
//   closed when the player has closed it (after rewarded, if earned), leftApplication when the player
//   followed the ad out of the game.
class RewardedVideoService {
 public:
  struct Events {
    std::function<void()> loaded;
    std::function<void(const std::string& reason)> failedToLoad;
    std::function<void(const std::string& type, double amount)> rewarded;
    std::function<void()> closed;
    std::function<void()> leftApplication;
  };

  virtual ~RewardedVideoService() = default;
  virtual void Initialize(const std::string& applicationId) = 0;
  virtual void SetEvents(Events events) = 0;
  virtual void Load(const std::string& adUnitId) = 0;
  virtual bool IsLoaded() const = 0;
  // Shows the loaded video; does nothing when none is loaded.
  virtual void Show() = 0;
};

}  // namespace platform
