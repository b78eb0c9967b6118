#pragma once

namespace game {

// Makes the race known to the rest of the game: the course scenes, the race screen's view classes, the
// mower, ghost and attachment assets and the full-screen shaders. Safe to call more than once.
class RacePlay {
 public:
  static void RegisterAll();
};

}  // namespace game
