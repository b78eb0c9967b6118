#pragma once

namespace game {

// Makes the course selection's view classes known to the layout loader and the course scene to the
// scene factory (the race comes back here through it). Safe to call more than once.
void RegisterCourseScreens();

}  // namespace game
