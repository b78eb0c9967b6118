#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
  // The picture of `path` from the painter with the longest matching prefix. A picture painted ahead is
  // taken from its worker (waiting for it if it is not done yet).
  static std::optional<engine::PixelImage> Paint(std::string_view path);
  // Starts painting these pictures on worker threads, for a screen about to open (the title): the next
  // Paint of each takes the result. Main thread, like Add; painters must then touch nothing shared.
  static void PaintAhead(const std::vector<std::string>& paths);
  // Waits for the pictures painted ahead that nobody took and drops them.
  static void DropPaintedAhead();
};

}  // namespace game
