#pragma once

// What a screenshot shows where: a band of the picture given in fractions of its width and height (so
// one band fits the 16:9 and the 4:3 shots of a screen laid out by height), and how many of its pixels
// are of a kind (text, a panel's cream, a highlight's yellow ...).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mowrace::test {

// RGBA8 pixels, rows from the top. (Not engine::Image: that name is also the UI's image component,
// and a test may well see both.)
struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
};

struct Band {
  float x0, y0, x1, y1;  // fractions of the width and height, left/top inclusive
};

using PixelKind = std::function<bool(const std::uint8_t* rgba)>;

// The kinds the screens' checks use.
bool DarkText(const std::uint8_t* rgba);    // dark brown or black: text and icons on light panels
bool Ink(const std::uint8_t* rgba);         // darker than the grey of a field's placeholder text
bool LightText(const std::uint8_t* rgba);   // near white: text on dark or green panels
bool PanelCream(const std::uint8_t* rgba);  // the light cream of the game's panels
bool HighlightYellow(const std::uint8_t* rgba);
bool Green(const std::uint8_t* rgba);  // clearly green (panel headers, buttons, grass)

// A picture file, or nothing when it cannot be read.
std::optional<Picture> LoadPicture(const std::filesystem::path& path);
// A screenshot the test wrote into the build folder (MOWRACE_BUILD_DIR), or nothing.
std::optional<Picture> LoadShot(const std::string& fileName);

int CountIn(const Picture& picture, Band band, const PixelKind& kind);
double FractionIn(const Picture& picture, Band band, const PixelKind& kind);
// Mean luminance (0-255) of the band.
double MeanLuminance(const Picture& picture, Band band);

}  // namespace mowrace::test
