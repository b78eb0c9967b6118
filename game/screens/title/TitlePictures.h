#pragma once

#include "engine/render/ImageIO.h"

namespace game {

// The title's pictures (TitlePicturePaths), painted in code: the meadow under a summer sky, and the
// mower racing past the flag with grass flying.
class TitlePictures {
 public:
  static constexpr int BACKGROUND_WIDTH = 960;
  static constexpr int BACKGROUND_HEIGHT = 540;
  static constexpr int ARTWORK_WIDTH = 1200;
  static constexpr int ARTWORK_HEIGHT = 600;

  static engine::PixelImage Background();
  // On a transparent ground, to sit over the background.
  static engine::PixelImage Artwork();
};

}  // namespace game
