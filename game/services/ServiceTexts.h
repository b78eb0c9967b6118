#pragma once

#include <string>
#include <string_view>

namespace game {

// Texts of the platform screens (the share notice, the achievements screen). They come from the text
// master data like every other text; until the data carries a key, the built-in English or Japanese
// line below is shown, in the player's language.
//
//   sns_copied_0001     "The message is on the clipboard. Paste it wherever you want to share it."
//   achievement_title   "Achievements"
std::string ServiceText(std::string_view key);

}  // namespace game
