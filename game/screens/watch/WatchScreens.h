#pragma once

namespace game {

// Makes the watch screen's view classes known to the layout loader.
void RegisterWatchScreens();

}  // namespace game
