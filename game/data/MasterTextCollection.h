#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

#include "game/data/MasterCollectionBase.h"
#include "game/data/MasterText.h"

namespace game {

// The player-facing texts. Every label, message and popup in the game goes through Localize.
class MasterTextCollection : public MasterCollectionBase<std::string, MasterText> {
 public:
  static MasterTextCollection LoadFromJson(std::string_view jsonString);

  // The text for `key` in the display language. A missing key, or a language the game has no texts
  // for, shows the key itself, so a gap in the data is visible but never breaks a screen.
  std::string Localize(std::string_view key);

  // Localize, then fill the positional placeholders {0}, {1}, … with `args`. A text whose placeholders
  // do not fit the arguments is shown unfilled rather than taking the screen down.
  template <typename... Args>
  std::string LocalizeFormat(std::string_view key, Args&&... args) {
    std::string text = Localize(key);
    try {
      return fmt::format(fmt::runtime(text), std::forward<Args>(args)...);
    } catch (const fmt::format_error& e) {
      engine::Debug::LogWarning("text {} does not format: {}", key, e.what());
      return text;
    }
  }
};

}  // namespace game
