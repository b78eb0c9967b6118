#pragma once

namespace game {

// The language choice view class. Safe to call more than once.
void RegisterLanguageScreens();

}  // namespace game
