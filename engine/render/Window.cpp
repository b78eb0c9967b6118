#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>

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

std::vector<DisplayArea> UsableDisplays() {
  std::vector<DisplayArea> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(i, &r) != 0 && SDL_GetDisplayBounds(i, &r) != 0) continue;
    if (r.w > 0 && r.h > 0) displays.push_back({{r.x, r.y}, {r.w, r.h}});
  }
  return displays;
}

long long Overlap(glm::ivec2 position, glm::ivec2 size, const DisplayArea& display) {
  const glm::ivec2 low = glm::max(position, display.position);
  const glm::ivec2 high = glm::min(position + size, display.position + display.size);
  if (high.x <= low.x || high.y <= low.y) return 0;
  return static_cast<long long>(high.x - low.x) * (high.y - low.y);
}
}  // namespace

glm::ivec2 SuitedWindowSize(glm::ivec2 usable) {
  const bool portrait = usable.y > usable.x;
  const glm::vec2 shape = portrait ? glm::vec2(9.0f, 16.0f) : glm::vec2(16.0f, 9.0f);
  const glm::vec2 room = glm::vec2(usable) * 0.9f;
  const float unit = std::min({room.x / shape.x, room.y / shape.y, 1280.0f / 16.0f});
  return glm::max(glm::ivec2(glm::round(shape * unit)), glm::ivec2(1));
}

WindowPlacement FitOnDisplays(const WindowPlacement& wanted, bool hasPosition,
                              const std::vector<DisplayArea>& displays, glm::ivec2 minimum,
                              glm::ivec4 frame) {
  if (displays.empty()) return wanted;
  std::size_t best = 0;
  long long bestOverlap = 0;
  if (hasPosition)
    for (std::size_t i = 0; i < displays.size(); ++i)
      if (const long long o = Overlap(wanted.position, wanted.size, displays[i]); o > bestOverlap) {
        best = i;
        bestOverlap = o;
      }
  const DisplayArea& display = displays[best];
  const glm::ivec2 frameLow(frame.x, frame.y);
  const glm::ivec2 room =
      glm::max(display.size - glm::ivec2(frame.x + frame.z, frame.y + frame.w), glm::ivec2(1));
  WindowPlacement placed = wanted;
  glm::ivec2 size = wanted.size;
  if (size.x <= 0 || size.y <= 0) size = SuitedWindowSize(room);
  placed.size = glm::max(glm::min(size, room), glm::min(minimum, room));
  const glm::ivec2 low = display.position + frameLow;
  const glm::ivec2 high = low + room - placed.size;
  placed.position = hasPosition ? glm::clamp(wanted.position, low, high) : low + (room - placed.size) / 2;
  return placed;
}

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

  // The window opens where all of it can be reached: a remembered place is kept as far as today's
  // displays allow, a new window is centred on the first display and never larger than its usable area.
  const std::vector<DisplayArea> displays = UsableDisplays();
  WindowPlacement wanted;
  const bool hasPosition = config.placement.has_value();
  if (hasPosition) {
    wanted = *config.placement;
  } else {
    wanted.size = config.sizeFromDisplay ? glm::ivec2(0) : glm::ivec2(config.width, config.height);
  }
  wanted.fullscreen = wanted.fullscreen || config.fullscreen;
  const bool chosenByTheGame = hasPosition || config.sizeFromDisplay;
  // A window opened smaller on purpose (a tool, a test) may stay that small.
  const glm::ivec2 minimum = chosenByTheGame ? glm::ivec2(kMinimumWidth, kMinimumHeight)
                                             : glm::min(glm::ivec2(kMinimumWidth, kMinimumHeight),
                                                        glm::ivec2(config.width, config.height));
  WindowPlacement placed = FitOnDisplays(wanted, hasPosition, displays, minimum);
  if (placed.size.x <= 0 || placed.size.y <= 0) placed.size = {config.width, config.height};
  fullscreen_ = placed.fullscreen;

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
  if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (placed.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = displays.empty() ? SDL_WINDOWPOS_CENTERED : placed.position.x;
  const int y = displays.empty() ? SDL_WINDOWPOS_CENTERED : placed.position.y;
  window_ = SDL_CreateWindow(config.title.c_str(), x, y, placed.size.x, placed.size.y, flags);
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
  // The window manager refuses a drag below this, so no screen is ever cut by a window too small for it.
  SDL_SetWindowMinimumSize(window_, std::min(minimum.x, placed.size.x), std::min(minimum.y, placed.size.y));
  windowedPosition_ = placed.position;
  windowedSize_ = placed.size;
  // With its frame known, the title bar is kept on the display too.
  int top = 0, left = 0, bottom = 0, right = 0;
  if (!placed.fullscreen && !displays.empty() &&
      SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
      (top | left | bottom | right) != 0) {
    const WindowPlacement framed =
        FitOnDisplays(placed, true, displays, minimum, glm::ivec4(left, top, right, bottom));
    if (framed.size != placed.size) SDL_SetWindowSize(window_, framed.size.x, framed.size.y);
    if (framed.position != placed.position)
      SDL_SetWindowPosition(window_, framed.position.x, framed.position.y);
    windowedPosition_ = framed.position;
    windowedSize_ = framed.size;
  }
  SDL_AddEventWatch(&Window::Watch, this);
}

Window::~Window() {
  // The watch goes first so no event reaches a window being torn down, and the context goes before
  // its window.
  SDL_DelEventWatch(&Window::Watch, this);
  if (context_ != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  QuitVideo();
}

int Window::Watch(void* self, SDL_Event* event) {
  auto* window = static_cast<Window*>(self);
  if (event->type == SDL_WINDOWEVENT && event->window.windowID == SDL_GetWindowID(window->window_) &&
      (event->window.event == SDL_WINDOWEVENT_MOVED || event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
    window->RememberWindowedRect();
    return 0;
  }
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

// Only the plain windowed rectangle is kept: full screen and a maximised window have a size of their own
// that the window returns from.
void Window::RememberWindowedRect() {
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) != 0) return;
  SDL_GetWindowPosition(window_, &windowedPosition_.x, &windowedPosition_.y);
  SDL_GetWindowSize(window_, &windowedSize_.x, &windowedSize_.y);
}

WindowPlacement Window::placement() const {
  return {windowedPosition_, windowedSize_, fullscreen_};
}

void Window::SetFullscreen(bool fullscreen) {
  // The flag changes only when SDL reports success, so a refused switch leaves the old state
  // recorded.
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
