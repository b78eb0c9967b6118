#pragma once

namespace game {

// Makes the garage's and the menu's screens known by name: tuning, dressing room (with the attachment
// thumbnails), menu, settings, race messages and the licence notice. Safe to call more than once.
void RegisterGarageScreens();

}  // namespace game
