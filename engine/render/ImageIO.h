#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace engine {

// RGBA8 pixels, rows from the top of the image down.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;

  const std::uint8_t* PixelAt(int x, int y) const {
    return pixels.data() +
           (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
  }
};

class ImageIO {
 public:
  // Any format stb_image reads (PNG, JPEG, …), converted to RGBA8; nothing when it cannot be read.
  static std::optional<PixelImage> Load(const std::filesystem::path& path);
  static bool WritePng(const std::filesystem::path& path, const PixelImage& image);
};

}  // namespace engine
