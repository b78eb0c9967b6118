#pragma once

#include <glm/glm.hpp>
#include <stdexcept>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

// Thrown when no window can be opened: no display, or no OpenGL 3.3. The message carries SDL's reason,
// for the app to print before it exits.
class WindowError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowConfig {
  std::string title = "mowrace";
  int width = 1280;  // 16:9, the phone's landscape shape
  int height = 720;
  bool fullscreen = false;
  bool resizable = true;
  bool vsync = true;
};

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
  // Shows the back buffer, after applying a pending full-screen switch.
  void Swap();

 private:
  static int Watch(void* self, SDL_Event* event);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool fullscreen_ = false;
  bool toggleRequested_ = false;
};

}  // namespace engine
