#pragma once

#include <functional>

#include "game/data/TipsGroup.h"

namespace game {

// Opens "tipsView" with the pages of `group`; `onClosed` runs when its last page is closed. False when
// the group has no pages or the view could not be opened (then nothing is shown).
bool OpenTipsGroup(TipsGroup group, std::function<void()> onClosed);

}  // namespace game
