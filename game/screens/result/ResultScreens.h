#pragma once

namespace game {

// The race result screen's view class. Also pays a race reward still owed from a run whose result
// never came up (the program was stopped in between); it runs at start, before the first scene.
void RegisterResultScreens();

}  // namespace game
