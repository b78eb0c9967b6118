#include "platform/share/UrlOpener.h"

#include <SDL.h>

#include <cstdio>

#include "platform/settings/ServiceSettings.h"

namespace platform {

bool SdlUrlOpener::Open(const std::string& url) {
  if (!ServiceSettings::IsWebAddress(url)) {
    std::fprintf(stderr, "mowrace: refusing to open an address that is not a web address\n");
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    std::fprintf(stderr, "mowrace: could not open the browser: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

bool PrintingUrlOpener::Open(const std::string& url) {
  if (!ServiceSettings::IsWebAddress(url)) {
    std::fprintf(stderr, "mowrace: refusing to open an address that is not a web address\n");
    return false;
  }
  std::fprintf(stderr, "mowrace: would open %s (opening addresses is off)\n", url.c_str());
  return true;
}

}  // namespace platform
