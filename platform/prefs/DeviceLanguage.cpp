#include "platform/prefs/DeviceLanguage.h"

#include <cstdlib>

namespace platform {

SystemLanguage DeviceLanguage::Current() {
  // The first variable that is set decides, as for every other program that reads the locale.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') return FromLocale(value);
  }
  return SystemLanguage::English;
}

SystemLanguage DeviceLanguage::FromLocale(std::string_view locale) {
  // "ja", "ja_JP", "ja_JP.UTF-8", "ja.eucJP@…": the language part ends at the first separator.
  std::string_view language = locale.substr(0, locale.find_first_of("_.@-"));
  if (language.size() == 2 && (language[0] == 'j' || language[0] == 'J') &&
      (language[1] == 'a' || language[1] == 'A')) {
    return SystemLanguage::Japanese;
  }
  return SystemLanguage::English;
}

std::string DeviceLanguage::Name(SystemLanguage language) {
  switch (language) {
    case SystemLanguage::English:
      return "English";
    case SystemLanguage::Japanese:
      return "Japanese";
  }
  return "Language " + std::to_string(static_cast<int>(language));
}

}  // namespace platform
