#include "apps/mowrace/WindowMemory.h"

#include "platform/prefs/PlayerPrefs.h"

namespace app {
namespace {
constexpr const char* kX = "Window.X";
constexpr const char* kY = "Window.Y";
constexpr const char* kWidth = "Window.Width";
constexpr const char* kHeight = "Window.Height";
constexpr const char* kFullscreen = "Window.Fullscreen";
}  // namespace

std::optional<engine::WindowPlacement> RememberedWindowPlacement() {
  using platform::PlayerPrefs;
  if (!PlayerPrefs::IsOpen() || !PlayerPrefs::HasKey(kWidth) || !PlayerPrefs::HasKey(kHeight))
    return std::nullopt;
  engine::WindowPlacement placement;
  placement.position = {PlayerPrefs::GetInt(kX, 0), PlayerPrefs::GetInt(kY, 0)};
  placement.size = {PlayerPrefs::GetInt(kWidth, 0), PlayerPrefs::GetInt(kHeight, 0)};
  placement.fullscreen = PlayerPrefs::GetInt(kFullscreen, 0) != 0;
  if (placement.size.x <= 0 || placement.size.y <= 0) return std::nullopt;
  return placement;
}

void RememberWindowPlacement(const engine::WindowPlacement& placement) {
  using platform::PlayerPrefs;
  if (!PlayerPrefs::IsOpen() || placement.size.x <= 0 || placement.size.y <= 0) return;
  PlayerPrefs::SetInt(kX, placement.position.x);
  PlayerPrefs::SetInt(kY, placement.position.y);
  PlayerPrefs::SetInt(kWidth, placement.size.x);
  PlayerPrefs::SetInt(kHeight, placement.size.y);
  PlayerPrefs::SetInt(kFullscreen, placement.fullscreen ? 1 : 0);
  PlayerPrefs::Save();
}

}  // namespace app
