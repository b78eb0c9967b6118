#pragma once

#include <string>

namespace game {

// "#,0": 1500 → "1,500", as every price tag and balance in the garage is shown.
std::string FormatCoins(long long value);

// The global menu's balance after a screen changed it; nothing when the menu is not there.
void RefreshGlobalCoins();

}  // namespace game
