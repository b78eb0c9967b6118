#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

// Thrown when no window can be opened: no display, or no OpenGL 3.3. The message carries SDL's reason,
// for the app to print before it exits.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where a window sits on the desktop: its windowed rectangle (desktop coordinates, the client area) and
// whether it is full screen. Full screen keeps the windowed rectangle for when the player leaves it.
struct WindowPlacement {
  glm::ivec2 position{0};
  glm::ivec2 size{0};
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

// A display's usable area (without the desktop's panels), in desktop coordinates.
struct DisplayArea {
  glm::ivec2 position{0};
  glm::ivec2 size{0};
};

struct WindowConfig {
  std::string title = "mowrace";
  int width = 1280;  // 16:9, the phone's landscape shape
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
  // Ignore width and height and take the shape of the display (16:9 on a landscape one, 9:16 on a
  // portrait one) at a size that leaves room around the window.
  bool sizeFromDisplay = false;
  // Where the player left the window last time; it is put back there as far as the displays allow.
  std::optional<WindowPlacement> placement;
};

// The size a game window opens at on a display with this usable area when the player has not chosen one:
// the display's orientation, 16:9 (or 9:16), at most 1280 on its long side and nine tenths of the area.
glm::ivec2 SuitedWindowSize(glm::ivec2 usable);

// Puts a wanted window rectangle where the player can reach all of it: on the display holding most of it
// (the first display when it is on none), no larger than that display's usable area less the window's
// frame (`frame`: left, top, right, bottom), no smaller than `minimum` where the area allows, and moved
// inside the area. A wanted rectangle without a position is centred. Full screen is kept as asked.
WindowPlacement FitOnDisplays(const WindowPlacement& wanted, bool hasPosition,
                              const std::vector<DisplayArea>& displays, glm::ivec2 minimum,
                              glm::ivec4 frame = glm::ivec4(0));

// The desktop window with its OpenGL 3.3 core context, current on the creating thread. F11 and Alt+Enter
// switch full screen (at the next Swap, never in the middle of event handling).
class Window {
 public:
  // The smallest window the game lets the player drag to: the race screen still reads at this size in
  // either orientation (its HUD shrinks to fit, its lap times stay above 16 pixels high).
  static constexpr int kMinimumWidth = 480;
  static constexpr int kMinimumHeight = 480;

  explicit Window(const WindowConfig& config = {});
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  SDL_Window* sdlWindow() const { return window_; }
  glm::ivec2 size() const;          // in window coordinates
  glm::ivec2 drawableSize() const;  // in pixels
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool fullscreen);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  void SetTitle(const std::string& title);
  // The windowed rectangle (kept while full screen) and the full-screen state, to put it back next time.
  WindowPlacement placement() const;
  // Shows the back buffer, after applying a pending full-screen switch.
  void Swap();

 private:
  static int Watch(void* self, SDL_Event* event);
  void RememberWindowedRect();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool toggleRequested_ = false;
  glm::ivec2 windowedPosition_{0};
  glm::ivec2 windowedSize_{0};
};

}  // namespace engine
