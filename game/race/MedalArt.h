#pragma once

#include "engine/ui/Sprite.h"
#include "game/race/Medals.h"

namespace game {

// The medals as pictures, painted by code in full colour: a disc with a bevelled rim and a raised star
// on a two-strap ribbon (red for gold, blue for silver, green for bronze), and a pale grey one for no
// medal. Layouts name them "medal:gold", "medal:silver", "medal:bronze" and "medal:none"; the picture is
// 128 × 168 pixels, so an element of that shape shows it undistorted.
class MedalArt {
 public:
  static constexpr int WIDTH = 128;
  static constexpr int HEIGHT = 168;

  static engine::SpritePtr Get(Medal medal);
  // The medal's colour for texts and lines on a dark ground (the race screen), and a deeper one for a
  // light ground (the cards and the result).
  static glm::vec4 Color(Medal medal);
  static glm::vec4 InkColor(Medal medal);
  static void Register();
};

}  // namespace game
