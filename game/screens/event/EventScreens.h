#pragma once

namespace game {

// Makes the event screen known to the view manager by class name.
void RegisterEventScreens();

}  // namespace game
