#include "engine/input/SdlEventPump.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Debug.h"

namespace engine {
namespace {

// The defaults of 1 keep the conversions free of division by zero when there is no window or its
// size is zero.
struct Surface {
  glm::vec2 size{1.0f};   // window coordinates
  glm::vec2 scale{1.0f};  // pixels per window coordinate
};

// An id of 0, or one SDL no longer knows, falls back to the window with keyboard focus and then to
// the one under the mouse. On a high-density display a window 800 wide with 1600 pixels gets a
// scale of 2.
Surface SurfaceOf(Uint32 windowId) {
  SDL_Window* window = windowId != 0 ? SDL_GetWindowFromID(windowId) : nullptr;
  if (window == nullptr) window = SDL_GetKeyboardFocus();
  if (window == nullptr) window = SDL_GetMouseFocus();
  Surface s;
  if (window == nullptr) return s;
  int w = 0, h = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &w, &h);
  SDL_GetWindowSizeInPixels(window, &pw, &ph);
  if (w > 0 && h > 0) {
    s.size = {static_cast<float>(w), static_cast<float>(h)};
    s.scale = {static_cast<float>(pw) / static_cast<float>(w),
               static_cast<float>(ph) / static_cast<float>(h)};
  }
  return s;
}

// SDL counts rows from the top; screen points count from the bottom.
glm::vec2 MousePoint(Uint32 windowId, int x, int y) {
  const Surface s = SurfaceOf(windowId);
  // The extra 1 makes the bottom row 0: in a window 600 high at scale 2, row 599 gives 0 and row 0
  // gives 599 * 2 = 1198.
  return {static_cast<float>(x) * s.scale.x, (s.size.y - 1.0f - static_cast<float>(y)) * s.scale.y};
}

// SDL numbers left, middle and right as 1, 2 and 3, so right and middle trade places here. Further
// buttons just shift down by one: SDL's 4 becomes 3.
int MouseButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return sdlButton - 1;
  }
}

float AxisValue(SDL_GameControllerAxis axis, Sint16 raw) {
  // The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
  const float v = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
  // SDL's sticks point down for positive y; ours point up, like the screen.
  if (axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY) return -v;
  return v;
}

// SDL knows the common pads; a player with another one can add its line of the community controller
// database (gamecontrollerdb.txt) in the game's config folder. SDL_GAMECONTROLLERCONFIG(_FILE) work too.
void LoadControllerMappings() {
  std::vector<std::filesystem::path> files;
  if (const char* file = std::getenv("MOWRACE_GAMECONTROLLERDB"); file != nullptr && *file != '\0')
    files.emplace_back(file);
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/')
    files.push_back(std::filesystem::path(config) / "mowrace" / "gamecontrollerdb.txt");
  else if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/')
    files.push_back(std::filesystem::path(home) / ".config" / "mowrace" / "gamecontrollerdb.txt");
  for (const auto& file : files) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) continue;
    const int added = SDL_GameControllerAddMappingsFromFile(file.string().c_str());
    if (added < 0)
      Debug::LogWarning("the controller mappings in {} cannot be read: {}", file.string(), SDL_GetError());
    else
      Debug::Log("{} controller mappings from {}", added, file.string());
  }
}

}  // namespace

SdlEventPump::SdlEventPump() {
  // A finger is a touch, never also a mouse, so the UI does not see one press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    controllersReady_ = true;
    LoadControllerMappings();
  } else {
    Debug::LogWarning("game controllers are not available: {}", SDL_GetError());
  }
  // SDL starts with text input on; the IME should appear only while a text field is being edited.
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_StopTextInput();
}

// Controllers are closed while their subsystem is still running, then the subsystem is released.
SdlEventPump::~SdlEventPump() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (controllersReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  // The last one out shuts SDL down completely.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

void SdlEventPump::Poll(InputSystem& input) {
  SDL_Event event;
  InputEvent out;
  while (SDL_PollEvent(&event) != 0) {
    if (Translate(event, out)) input.Enqueue(std::move(out));
    // Translate sets only some fields for kinds such as the wheel or focus, so a fresh event is
    // needed each time; otherwise values from the previous one, or its moved-from text, would leak
    // into the next.
    out = InputEvent{};
  }
}

void SdlEventPump::SetTextInput(bool active, const glm::vec4& rect) {
  // SDL's text input belongs to its video part, so without video there is nothing to switch.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
  if (!active) {
    SDL_StopTextInput();
    return;
  }
  const Surface s = SurfaceOf(0);
  // Screen pixels, bottom-left origin, back to SDL's top-left window coordinates.
  SDL_Rect r;
  r.x = static_cast<int>(rect.x / s.scale.x);
  r.w = static_cast<int>(rect.z / s.scale.x);
  r.h = static_cast<int>(rect.w / s.scale.y);
  // SDL wants the top edge, which is rect.y + rect.w here. With a window 600 high, scale 2, y 100
  // and height 40, that is 600 - 140 / 2 = 530.
  r.y = static_cast<int>(s.size.y - (rect.y + rect.w) / s.scale.y);
  SDL_SetTextInputRect(&r);
  SDL_StartTextInput();
}

bool SdlEventPump::Translate(const SDL_Event& event, InputEvent& out) {
  using T = InputEvent::Type;
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      out = InputEvent::Pointer(event.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp,
                                kMousePointerId,
                                MousePoint(event.button.windowID, event.button.x, event.button.y),
                                MouseButtonIndex(event.button.button));
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      out = InputEvent::Pointer(T::PointerMove, kMousePointerId,
                                MousePoint(event.motion.windowID, event.motion.x, event.motion.y));
      const Surface s = SurfaceOf(event.motion.windowID);
      out.delta = {static_cast<float>(event.motion.xrel) * s.scale.x,
                   -static_cast<float>(event.motion.yrel) * s.scale.y};
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // The wheel turns what is under the pointer, so it carries the pointer's place.
      int x = 0, y = 0;
#if SDL_VERSION_ATLEAST(2, 26, 0)
      x = event.wheel.mouseX;
      y = event.wheel.mouseY;
#else
      SDL_GetMouseState(&x, &y);
#endif
      out = InputEvent::Pointer(T::Wheel, kMousePointerId, MousePoint(event.wheel.windowID, x, y));
      out.delta = {event.wheel.preciseX, event.wheel.preciseY};
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) out.delta = -out.delta;
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const Surface s = SurfaceOf(event.tfinger.windowID);
      const glm::vec2 pixels = s.size * s.scale;
      const T type = event.type == SDL_FINGERDOWN ? T::PointerDown
                     : event.type == SDL_FINGERUP ? T::PointerUp
                                                  : T::PointerMove;
      out = InputEvent::Touch(type, static_cast<std::int64_t>(event.tfinger.fingerId),
                              {event.tfinger.x * pixels.x, (1.0f - event.tfinger.y) * pixels.y});
      out.delta = {event.tfinger.dx * pixels.x, -event.tfinger.dy * pixels.y};
      out.pressure = event.tfinger.pressure;
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      out = InputEvent::Key(event.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp,
                            static_cast<KeyCode>(event.key.keysym.sym), event.key.keysym.mod,
                            event.key.repeat != 0);
      return true;
    case SDL_TEXTINPUT:
      out = InputEvent::Text(T::TextInput, event.text.text);
      return true;
    case SDL_TEXTEDITING:
      out = InputEvent::Text(T::TextEditing, event.edit.text);
      out.editStart = event.edit.start;
      out.editLength = event.edit.length;
      return true;
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
      if (controller == nullptr) return false;
      controllers_.push_back(controller);
      out.type = T::GamepadConnected;
      out.gamepad = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which);
      if (controller != nullptr) {
        std::erase(controllers_, controller);
        SDL_GameControllerClose(controller);
      }
      out.type = T::GamepadDisconnected;
      out.gamepad = event.cdevice.which;
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      out = InputEvent::Button(
          event.type == SDL_CONTROLLERBUTTONDOWN ? T::GamepadButtonDown : T::GamepadButtonUp,
          event.cbutton.which, static_cast<GamepadButton>(event.cbutton.button));
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(event.caxis.axis);
      out = InputEvent::Axis(event.caxis.which, static_cast<GamepadAxis>(axis),
                             AxisValue(axis, event.caxis.value));
      return true;
    }
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          out.type = T::FocusGained;
          return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          out.type = T::FocusLost;
          return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          const Surface s = SurfaceOf(event.window.windowID);
          out = InputEvent::Window(T::Resized, glm::ivec2(glm::round(s.size * s.scale)));
          return true;
        }
        default:
          return false;
      }
    case SDL_QUIT:
      out.type = T::QuitRequested;
      return true;
    default:
      return false;
  }
}

}  // namespace engine
