#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <utility>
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
  std::uint8_t* PixelAt(int x, int y) {
    return const_cast<std::uint8_t*>(std::as_const(*this).PixelAt(x, y));
  }
  // Sets one pixel from a colour in 0..1 per channel (clamped, rounded to the nearest level).
  void Put(int x, int y, const glm::vec4& colour) {
    std::uint8_t* p = PixelAt(x, y);
    for (int i = 0; i < 4; ++i)
      p[i] = static_cast<std::uint8_t>(std::lround(std::clamp(colour[i], 0.0f, 1.0f) * 255.0f));
  }
};

class ImageIO {
 public:
  // Any format stb_image reads (PNG, JPEG, …), converted to RGBA8; nothing when it cannot be read.
  static std::optional<PixelImage> Load(const std::filesystem::path& path);
  static bool WritePng(const std::filesystem::path& path, const PixelImage& image);
};

}  // namespace engine
