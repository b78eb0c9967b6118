#pragma once

#include <vector>

#include "engine/input/InputSystem.h"

typedef struct _SDL_GameController SDL_GameController;
union SDL_Event;

namespace engine {

// Reads SDL's event queue into the input system: mouse, touch fingers, keys, text and IME composition,
// game controllers (opened as they are plugged in), window focus and size, and the quit request. Needs
// SDL video to be up (a Window exists) for anything but controllers.
class SdlEventPump : public InputEventSource {
 public:
  SdlEventPump();
  ~SdlEventPump() override;
  SdlEventPump(const SdlEventPump&) = delete;
  SdlEventPump& operator=(const SdlEventPump&) = delete;

  void Poll(InputSystem& input) override;
  void SetTextInput(bool active, const glm::vec4& rect) override;

  // The event in engine terms; false for events the game does not see (synthetic mouse events made
  // from touches, unknown kinds). Opens and closes controllers as a side effect.
  bool Translate(const SDL_Event& event, InputEvent& out);

 private:
  std::vector<SDL_GameController*> controllers_;
  bool controllersReady_ = false;
};

}  // namespace engine
