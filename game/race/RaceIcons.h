#pragma once

namespace game {

// The race screen's pictures, drawn by code: the steering chevrons, the boost bolt and the grass tuft
// of the score. Layouts name them "race:left", "race:right", "race:bolt", "race:tuft".
class RaceIcons {
 public:
  static void Register();
};

}  // namespace game
