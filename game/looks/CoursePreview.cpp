#include "game/looks/CoursePreview.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>
#include <memory>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/data/CourseDataTable.h"
#include "game/data/JsonAsset.h"
#include "game/looks/CoursePreviewAssets.h"
#include "game/looks/PaintedPictures.h"

namespace game {

namespace {

// Lower case because it is compared with a normalised key, not with the path as the caller wrote
// it.
constexpr std::string_view kImageFolder = "image/";

// The same shuffle of a cell's coordinates every time, so a preview never changes between runs.
std::uint32_t CellHash(int x, int z) {
  // The casts to unsigned make overflow wrap around in a defined way. Cell (0, 0) hashes to 0, so
  // it takes the first flower colour and an unshifted glint.
  std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^ static_cast<std::uint32_t>(z) * 19349663u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Scales red, green and blue only and keeps alpha, so a darkened rim stays as opaque as its
// middle.
glm::vec4 Darken(const glm::vec4& colour, float factor) {
  return {glm::clamp(glm::vec3(colour) * factor, 0.0f, 1.0f), colour.w};
}

// Both ends are inclusive: x0 = 3 and x1 = 5 cover three columns.
bool InsideZone(const CourseFile::Zone& zone, int x, int z) {
  return x >= zone.x0 && x <= zone.x1 && z >= zone.z0 && z <= zone.z1;
}

// The colour at (fu, fv) inside cell (x, z), both fractions from the cell's north-west corner. The middle
// of every cell shows the cell's own colour; edges, ripples and blooms dress it around that.
glm::vec4 CellColour(const CourseFile& course, const CourseTheme& theme, int x, int z, float fu, float fv) {
  const char cell = course.CellAt(x, z);
  const float edge = std::min(std::min(fu, 1.0f - fu), std::min(fv, 1.0f - fv));
  const bool driven =
      cell == CourseFile::GRASS || cell == CourseFile::BOOST_GRASS || cell == CourseFile::ENERGY_GRASS;
  // A cut-all course has no finish to cross, so only the other kinds show a goal.
  if (driven && course.gameType != GameType::CutAll && InsideZone(course.goal, x, z))
    return (x + z) % 2 == 0 ? CoursePreview::GOAL_DARK : CoursePreview::GOAL_LIGHT;
  switch (cell) {
    case CourseFile::GRASS:
      return z % 2 == 0 ? CoursePreview::GRASS : CoursePreview::GRASS_STRIPE;
    case CourseFile::BOOST_GRASS:
      return edge < 0.12f ? Darken(CoursePreview::BOOST, 0.75f) : CoursePreview::BOOST;
    case CourseFile::ENERGY_GRASS:
      return CoursePreview::ENERGY;
    case CourseFile::FENCE:
      return CoursePreview::FenceTop(theme);
    case '~':
      // A glint across the upper part of the cell, shifted from cell to cell.
      if (fv > 0.14f && fv < 0.24f &&
          std::abs(fu - 0.2f - static_cast<float>(CellHash(x, z) % 5) * 0.1f) < 0.15f)
        return theme.waterLight;
      return theme.water;
    case '*': {
      if (edge < 0.1f) return theme.soil;
      const float du = fu - 0.5f, dv = fv - 0.5f;
      if (du * du + dv * dv < 0.3f * 0.3f) return theme.flowers[CellHash(x, z) % 4];
      return theme.leaf;
    }
    case '=':
      return edge < 0.06f ? Darken(theme.stone, 0.8f) : theme.stone;
    case 'o': {
      const float du = fu - 0.5f, dv = fv - 0.5f;
      return du * du + dv * dv < 0.4f * 0.4f ? theme.rock : theme.ground;
    }
    default:  // bare ground
      return theme.ground;
  }
}

std::string LowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// A picture file under the asset root ("Image/title" → assets/Image/title.png).
std::shared_ptr<engine::PixelImage> LoadFile(std::string_view path) {
  const auto file = engine::Resources::Resolve(path, {".png", ".jpg", ".jpeg"});
  if (!file) return nullptr;
  auto image = engine::ImageIO::Load(*file);
  return image ? std::make_shared<engine::PixelImage>(std::move(*image)) : nullptr;
}

}  // namespace

glm::vec4 CoursePreview::FenceTop(const CourseTheme& theme) {
  return theme.fence == CourseTheme::FenceStyle::Picket ? theme.rail : theme.post;
}

CoursePreview::Layout CoursePreview::Fit(int gridWidth, int gridHeight, int width, int height) {
  Layout layout;
  // The default layout keeps a scale of 1, so Draw can divide by it even when the course has no
  // grid.
  if (gridWidth <= 0 || gridHeight <= 0 || width <= 0 || height <= 0) return layout;
  // The tighter direction decides. A 16 by 12 grid in 512 by 288 could use 32 or 24 pixels per
  // cell; 24 wins, leaving bands of 64 pixels left and right and none above or below.
  layout.scale = std::min(static_cast<float>(width) / static_cast<float>(gridWidth),
                          static_cast<float>(height) / static_cast<float>(gridHeight));
  layout.left = (static_cast<float>(width) - layout.scale * static_cast<float>(gridWidth)) * 0.5f;
  layout.top = (static_cast<float>(height) - layout.scale * static_cast<float>(gridHeight)) * 0.5f;
  return layout;
}

engine::PixelImage CoursePreview::Draw(const CourseFile& course, const CourseTheme& theme, int width,
                                       int height) {
  engine::PixelImage image;
  image.width = std::max(width, 0);
  image.height = std::max(height, 0);
  image.pixels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4, 0);
  const Layout layout = Fit(course.width, course.height, image.width, image.height);
  const bool hasGrid =
      course.width > 0 && course.height > 0 && course.rows.size() == static_cast<std::size_t>(course.height);
  for (int py = 0; py < image.height; ++py) {
    const float v = (static_cast<float>(py) + 0.5f - layout.top) / layout.scale;
    for (int px = 0; px < image.width; ++px) {
      const float u = (static_cast<float>(px) + 0.5f - layout.left) / layout.scale;
      const int x = static_cast<int>(std::floor(u));
      const int row = static_cast<int>(std::floor(v));
      if (!hasGrid || x < 0 || row < 0 || x >= course.width || row >= course.height) {
        image.Put(px, py, theme.border);
        continue;
      }
      const int z = course.height - 1 - row;
      if (course.rows[static_cast<std::size_t>(z)].size() != static_cast<std::size_t>(course.width)) {
        image.Put(px, py, theme.ground);
        continue;
      }
      image.Put(px, py,
                CellColour(course, theme, x, z, u - static_cast<float>(x), v - static_cast<float>(row)));
    }
  }
  return image;
}

std::optional<engine::PixelImage> CoursePreview::ForImagePath(std::string_view imagePath) {
  const CourseDataTable table = JsonAsset::Load(
      "Data/CourseDataTable", [](const std::string& text) { return CourseDataTable::LoadFromJson(text); });
  const std::string wanted = LowerCase(imagePath);
  for (const CourseData& data : table.courseDataList) {
    if (data.imagePath.empty() || LowerCase(data.imagePath) != wanted) continue;
    const CourseFile course = CourseFile::Load(data.sceneName);
    return Draw(course, CourseThemeTable::Shipped().ForGrade(static_cast<int>(data.grade)));
  }
  return std::nullopt;
}

void CoursePreviewAssets::Register() {
  engine::Resources::RegisterLoader<engine::PixelImage>(
      [](std::string_view path) -> std::shared_ptr<engine::PixelImage> {
        const std::string key = engine::Resources::NormalizeKey(path);
        if (auto painted = PaintedPictures::Paint(key))
          return std::make_shared<engine::PixelImage>(std::move(*painted));
        if (key.rfind(kImageFolder, 0) == 0 && key.find('/', kImageFolder.size()) == std::string::npos) {
          try {
            if (auto preview = CoursePreview::ForImagePath(std::string_view(key).substr(kImageFolder.size())))
              return std::make_shared<engine::PixelImage>(std::move(*preview));
          } catch (const std::exception& e) {
            engine::Debug::LogError("course preview {}: {}", path, e.what());
            return nullptr;
          }
        }
        return LoadFile(path);
      });
  engine::Resources::RegisterLoader<engine::Sprite>(
      [](std::string_view path) -> std::shared_ptr<engine::Sprite> {
        const auto image = engine::Resources::Load<engine::PixelImage>(path);
        if (!image) return nullptr;
        auto sprite = std::make_shared<engine::Sprite>();
        sprite->texture = std::make_shared<engine::UITexture>(image->width, image->height, image->pixels);
        return sprite;
      });
}

}  // namespace game
