#pragma once

#include <functional>
#include <string_view>

namespace game {

// Opens the shared popup as a one-page tutorial: the localised title and text, a single OK, and no
// dimming, so the scene stays visible behind it. `onOk` runs when OK is pressed; the popup then closes
// itself. False when the popup could not be opened.
bool OpenTutorialPopup(std::string_view titleKey, std::string_view textKey, std::function<void()> onOk);

}  // namespace game
