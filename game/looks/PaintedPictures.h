#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/ImageIO.h"

namespace game {

// Pictures the game paints in code instead of shipping files: backgrounds, tips pages, title art.
// Each painter answers the asset paths under the folder or name it was added with; the image loader
// (CoursePreviewAssets) asks here before it looks for a picture file.
class PaintedPictures {
 public:
  // Gets the normalised (lower-case) asset path; nullopt when it has no picture of that name.
  using Painter = std::function<std::optional<engine::PixelImage>(std::string_view key)>;

  // `prefix` is an asset path ("Image/bg_001") or a folder ending in '/' ("Image/Tips/"); letter case
  // does not matter. A later painter for the same prefix replaces the earlier one.
  static void Add(std::string prefix, Painter painter);
  // The picture of `path` from the painter with the longest matching prefix.
  static std::optional<engine::PixelImage> Paint(std::string_view path);
};

}  // namespace game
