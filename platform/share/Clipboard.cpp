/*
 * Carries text to and from the desktop clipboard through SDL; both directions give up early when
 * the video subsystem is not running.
 */
#include "platform/share/Clipboard.h"

#include <SDL.h>

#include <cstdio>

namespace platform {

bool SdlClipboard::SetText(const std::string& text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    std::fprintf(stderr, "mowrace: could not set the clipboard: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

std::optional<std::string> SdlClipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || !SDL_HasClipboardText()) return std::nullopt;
  char* text = SDL_GetClipboardText();
  if (text == nullptr) return std::nullopt;
  // SDL's buffer belongs to the caller, so it is copied and then freed.
  std::string out(text);
  SDL_free(text);
  return out;
}

}  // namespace platform
