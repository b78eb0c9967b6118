#include "tests/support/PictureRegions.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>

namespace mowrace::test {
namespace {

int Luminance(const std::uint8_t* c) {
  return (299 * c[0] + 587 * c[1] + 114 * c[2]) / 1000;
}

template <typename F>
void ForEach(const Picture& image, Band band, F&& f) {
  const int x0 = std::clamp(static_cast<int>(band.x0 * image.width), 0, image.width);
  const int x1 = std::clamp(static_cast<int>(band.x1 * image.width), 0, image.width);
  const int y0 = std::clamp(static_cast<int>(band.y0 * image.height), 0, image.height);
  const int y1 = std::clamp(static_cast<int>(band.y1 * image.height), 0, image.height);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) f(image.At(x, y));
}

}  // namespace

bool DarkText(const std::uint8_t* c) {
  // Not the dimmed dark green behind a popup: text is brown or grey, never green-tinted.
  return Luminance(c) < 110 && c[1] <= c[0] + 12;
}
bool Ink(const std::uint8_t* c) {
  return Luminance(c) < 150 && c[1] <= c[0] + 12;
}
bool LightText(const std::uint8_t* c) {
  return c[0] > 238 && c[1] > 238 && c[2] > 238;
}
bool PanelCream(const std::uint8_t* c) {
  return c[0] > 235 && c[1] > 228 && c[2] > 200 && c[2] < 245;
}
bool HighlightYellow(const std::uint8_t* c) {
  return c[0] > 200 && c[1] > 170 && c[2] < 90;
}
bool Green(const std::uint8_t* c) {
  return c[1] > c[0] + 40 && c[1] > c[2] + 40;
}

std::optional<Picture> LoadPicture(const std::filesystem::path& path) {
  Picture p;
  int channels = 0;
  unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &channels, 4);
  if (data == nullptr) return std::nullopt;
  p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

std::optional<Picture> LoadShot(const std::string& fileName) {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  return LoadPicture(std::filesystem::path(dir != nullptr ? dir : ".") / fileName);
}

int CountIn(const Picture& image, Band band, const PixelKind& kind) {
  int n = 0;
  ForEach(image, band, [&](const std::uint8_t* c) { n += kind(c) ? 1 : 0; });
  return n;
}

double FractionIn(const Picture& image, Band band, const PixelKind& kind) {
  int n = 0, all = 0;
  ForEach(image, band, [&](const std::uint8_t* c) {
    n += kind(c) ? 1 : 0;
    ++all;
  });
  return all == 0 ? 0.0 : static_cast<double>(n) / all;
}

double MeanLuminance(const Picture& image, Band band) {
  double sum = 0;
  int all = 0;
  ForEach(image, band, [&](const std::uint8_t* c) {
    sum += Luminance(c);
    ++all;
  });
  return all == 0 ? 0.0 : sum / all;
}

}  // namespace mowrace::test
