#pragma once

#include <optional>
#include <string_view>

#include "engine/render/ImageIO.h"

namespace game {

// The pictures of the tips pages, painted in code under "Image/Tips/": each shows what its page
// explains. A picture beside text is SIDE_WIDTH × SIDE_HEIGHT, a full-page one FULL_WIDTH × FULL_HEIGHT.
class TipsPictures {
 public:
  static constexpr int SIDE_WIDTH = 800;
  static constexpr int SIDE_HEIGHT = 600;
  static constexpr int FULL_WIDTH = 1280;
  static constexpr int FULL_HEIGHT = 576;

  // `name` is the picture's name without the folder ("tips_0104"); nothing for a name with no picture.
  static std::optional<engine::PixelImage> Paint(std::string_view name);
};

}  // namespace game
