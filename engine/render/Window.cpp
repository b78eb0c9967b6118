#include "engine/render/Window.h"

#include <algorithm>

#include <SDL2/SDL.h>

namespace engine {
namespace {
std::string Reason() {
  const char* error = SDL_GetError();
  return (error != nullptr && *error != '\0') ? error : "unknown reason";
}

// The last one out shuts SDL down completely, which also closes its session-bus connection.
void QuitVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}
}  // namespace

Window::Window(const WindowConfig& config) : fullscreen_(config.fullscreen) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    const std::string reason = Reason();
    QuitVideo();
    throw WindowError("cannot open a window (no display available?): " + reason);
  }

  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  // Frames without a screen effect are drawn straight into the window, which then needs the depth and
  // stencil the off-screen frame images have.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             config.width, config.height, flags);
  if (window_ == nullptr) {
    const std::string reason = Reason();
    QuitVideo();
    throw WindowError("cannot open a window: " + reason);
  }
  context_ = SDL_GL_CreateContext(window_);
  if (context_ == nullptr) {
    const std::string reason = Reason();
    SDL_DestroyWindow(window_);
    QuitVideo();
    throw WindowError("OpenGL 3.3 core is not available: " + reason);
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (SDL_GL_SetSwapInterval(config.vsync ? 1 : 0) != 0 && config.vsync) SDL_GL_SetSwapInterval(0);
  // A window opened smaller on purpose (a tool, a test) may stay that small.
  SDL_SetWindowMinimumSize(window_, std::min(kMinimumWidth, config.width), std::min(kMinimumHeight, config.height));
  SDL_AddEventWatch(&Window::Watch, this);
}

Window::~Window() {
  SDL_DelEventWatch(&Window::Watch, this);
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  QuitVideo();
}

int Window::Watch(void* self, SDL_Event* event) {
  auto* window = static_cast<Window*>(self);
  if (event->type != SDL_KEYDOWN || event->key.repeat != 0) return 0;
  if (event->key.windowID != SDL_GetWindowID(window->window_)) return 0;
  const SDL_Keycode key = event->key.keysym.sym;
  const bool altEnter =
      (key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event->key.keysym.mod & KMOD_ALT) != 0;
  if (key == SDLK_F11 || altEnter) window->toggleRequested_ = !window->toggleRequested_;
  return 0;
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::SetFullscreen(bool fullscreen) {
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = fullscreen;
}

void Window::SetTitle(const std::string& title) {
  SDL_SetWindowTitle(window_, title.c_str());
}

void Window::Swap() {
  if (toggleRequested_) {
    toggleRequested_ = false;
    ToggleFullscreen();
  }
  SDL_GL_SwapWindow(window_);
}

}  // namespace engine
