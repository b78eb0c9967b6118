#pragma once

#include <string>
#include <string_view>

namespace game {

// Texts of the platform screens (the share notice "sns_copied_0001", the achievements screen
// "achievement_title"), from the text master data like every other text.
std::string ServiceText(std::string_view key);

}  // namespace game
