#pragma once

#include <string>

namespace platform {

// Hands a web address to whatever the desktop opens addresses with (the browser).
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address is refused or nothing could open it.
  virtual bool Open(const std::string& url) = 0;
};

// Through SDL_OpenURL. Only http(s) addresses are passed on: the addresses come from settings and from
// text that contains player names, and nothing else (file://, custom schemes) should ever be launched.
class SdlUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

// Prints the address instead of opening it, for a machine where nothing may start a browser (the test
// suite, a kiosk). The same addresses are refused as by SdlUrlOpener.
class PrintingUrlOpener : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace platform
