// mowrace-icon OUTDIR SIZE...: paints the game's icon, a red ride-on mower on a striped lawn, once as
// OUTDIR/scalable/apps/mowrace.svg and once per SIZE as OUTDIR/SIZExSIZE/apps/mowrace.png (the layout
// of the hicolor icon theme). Both come from the one list of
// shapes below, so the scalable icon and the pixel icons of the desktop's hicolor theme always agree.
// Pixels are 4x4 supersampled: small sizes stay smooth without a vector renderer on the build machine.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Colour {
  unsigned char r, g, b;
};

// One shape on the unit square (0,0 top left, 1,1 bottom right).
struct Shape {
  enum class Kind { RoundedRect, Circle, Stripes } kind;
  float x0, y0, x1, y1;  // box; a circle uses x0,y0 as centre and x1 as radius
  float radius;          // corner radius of a rounded box; stripe width of the stripes
  Colour colour;
};

// The lawn's rounded tile, the light mowing stripes clipped to it, then the mower from back to front.
const Shape kTile{Shape::Kind::RoundedRect, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f, {47, 140, 62}};
const std::array<Shape, 13> kShapes = {{
    kTile,
    {Shape::Kind::Stripes, 0.02f, 0.02f, 0.98f, 0.98f, 0.16f, {78, 171, 82}},
    // Seat back and seat.
    {Shape::Kind::RoundedRect, 0.26f, 0.22f, 0.38f, 0.50f, 0.05f, {40, 40, 44}},
    {Shape::Kind::RoundedRect, 0.26f, 0.42f, 0.50f, 0.50f, 0.04f, {40, 40, 44}},
    // Steering column and wheel.
    {Shape::Kind::RoundedRect, 0.60f, 0.28f, 0.645f, 0.52f, 0.02f, {40, 40, 44}},
    {Shape::Kind::RoundedRect, 0.52f, 0.25f, 0.72f, 0.31f, 0.03f, {40, 40, 44}},
    // Body and bonnet.
    {Shape::Kind::RoundedRect, 0.14f, 0.48f, 0.86f, 0.70f, 0.07f, {214, 48, 40}},
    {Shape::Kind::RoundedRect, 0.56f, 0.44f, 0.88f, 0.62f, 0.08f, {232, 70, 56}},
    // Cutting deck.
    {Shape::Kind::RoundedRect, 0.36f, 0.70f, 0.66f, 0.78f, 0.03f, {96, 100, 104}},
    // Rear and front wheels with their hubs.
    {Shape::Kind::Circle, 0.29f, 0.72f, 0.15f, 0.0f, 0.0f, {28, 28, 30}},
    {Shape::Kind::Circle, 0.29f, 0.72f, 0.06f, 0.0f, 0.0f, {205, 208, 210}},
    {Shape::Kind::Circle, 0.74f, 0.76f, 0.10f, 0.0f, 0.0f, {28, 28, 30}},
    {Shape::Kind::Circle, 0.74f, 0.76f, 0.04f, 0.0f, 0.0f, {205, 208, 210}},
}};

bool InRoundedRect(const Shape& s, float x, float y) {
  if (x < s.x0 || x > s.x1 || y < s.y0 || y > s.y1) return false;
  const float cx = std::clamp(x, s.x0 + s.radius, s.x1 - s.radius);
  const float cy = std::clamp(y, s.y0 + s.radius, s.y1 - s.radius);
  return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= s.radius * s.radius;
}

bool Inside(const Shape& s, float x, float y) {
  switch (s.kind) {
    case Shape::Kind::RoundedRect:
      return InRoundedRect(s, x, y);
    case Shape::Kind::Circle:
      return (x - s.x0) * (x - s.x0) + (y - s.y0) * (y - s.y0) <= s.x1 * s.x1;
    case Shape::Kind::Stripes:
      // Diagonal bands every other stripe width, on the tile only.
      return InRoundedRect(kTile, x, y) && static_cast<int>(std::floor((x + y) / s.radius)) % 2 == 1;
  }
  return false;
}

std::vector<unsigned char> Paint(int size) {
  constexpr int kSamples = 4;
  std::vector<unsigned char> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          const float x = (px + (sx + 0.5f) / kSamples) / size;
          const float y = (py + (sy + 0.5f) / kSamples) / size;
          const Shape* top = nullptr;
          for (const Shape& s : kShapes)
            if (Inside(s, x, y)) top = &s;
          if (top == nullptr) continue;
          r += top->colour.r;
          g += top->colour.g;
          b += top->colour.b;
          a += 1;
        }
      }
      unsigned char* out = &rgba[(static_cast<std::size_t>(py) * size + px) * 4];
      if (a > 0) {
        // Straight (not premultiplied) alpha: the colour is the mean of the covered samples.
        out[0] = static_cast<unsigned char>(std::lround(r / a));
        out[1] = static_cast<unsigned char>(std::lround(g / a));
        out[2] = static_cast<unsigned char>(std::lround(b / a));
        out[3] = static_cast<unsigned char>(std::lround(255.0f * a / (kSamples * kSamples)));
      }
    }
  }
  return rgba;
}

std::string Hex(Colour c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Svg() {
  constexpr float kScale = 512.0f;
  auto n = [](float v) { return std::to_string(std::lround(v * kScale)); };
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"512\" height=\"512\" viewBox=\"0 0 512 512\">\n"
      "  <title>Mowrace</title>\n"
      "  <clipPath id=\"tile\"><rect x=\"" +
      n(kTile.x0) + "\" y=\"" + n(kTile.y0) + "\" width=\"" + n(kTile.x1 - kTile.x0) + "\" height=\"" +
      n(kTile.y1 - kTile.y0) + "\" rx=\"" + n(kTile.radius) + "\"/></clipPath>\n";
  for (const Shape& s : kShapes) {
    switch (s.kind) {
      case Shape::Kind::RoundedRect:
        svg += "  <rect x=\"" + n(s.x0) + "\" y=\"" + n(s.y0) + "\" width=\"" + n(s.x1 - s.x0) +
               "\" height=\"" + n(s.y1 - s.y0) + "\" rx=\"" + n(s.radius) + "\" fill=\"" + Hex(s.colour) +
               "\"/>\n";
        break;
      case Shape::Kind::Circle:
        svg += "  <circle cx=\"" + n(s.x0) + "\" cy=\"" + n(s.y0) + "\" r=\"" + n(s.x1) + "\" fill=\"" +
               Hex(s.colour) + "\"/>\n";
        break;
      case Shape::Kind::Stripes:
        // Band k covers k*w <= x+y < (k+1)*w; the odd ones are drawn.
        svg += "  <g clip-path=\"url(#tile)\" fill=\"" + Hex(s.colour) + "\">\n";
        for (int k = 1; k * s.radius < 2.0f; k += 2) {
          const float lo = k * s.radius, hi = (k + 1) * s.radius;
          svg +=
              "    <polygon points=\"" + n(lo) + ",0 " + n(hi) + ",0 0," + n(hi) + " 0," + n(lo) + "\"/>\n";
        }
        svg += "  </g>\n";
        break;
    }
  }
  return svg + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: mowrace-icon OUTDIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out / "scalable/apps");
  std::ofstream(out / "scalable/apps/mowrace.svg") << Svg();
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 8 || size > 1024) {
      std::fprintf(stderr, "mowrace-icon: size %s is not 8 to 1024\n", argv[i]);
      return 2;
    }
    const auto dir = out / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::filesystem::create_directories(dir);
    const std::vector<unsigned char> pixels = Paint(size);
    if (stbi_write_png((dir / "mowrace.png").c_str(), size, size, 4, pixels.data(), size * 4) == 0) {
      std::fprintf(stderr, "mowrace-icon: cannot write %s\n", (dir / "mowrace.png").c_str());
      return 1;
    }
  }
  return 0;
}
