#pragma once

#include <string>
#include <string_view>

namespace platform {

// Device language codes as the game stores them; every other number is a language the game does not
// offer.
enum class SystemLanguage : int {
  English = 10,
  Japanese = 22,
};

class DeviceLanguage {
 public:
  // The language of the user's environment (LC_ALL, else LC_MESSAGES, else LANG): Japanese for a "ja"
  // locale, English for everything else.
  static SystemLanguage Current();
  static SystemLanguage FromLocale(std::string_view locale);
  static std::string Name(SystemLanguage language);
};

}  // namespace platform
