#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"
#include "engine/ui/Sprite.h"
#include "game/data/CourseDataTable.h"
#include "game/data/JsonAsset.h"
#include "game/looks/CoursePreview.h"
#include "game/looks/CoursePreviewAssets.h"
#include "game/looks/CourseTheme.h"
#include "sim/course/CourseFile.h"

namespace {

using game::CourseFile;
using game::CoursePreview;
using game::CourseTheme;

using Rgba = std::array<int, 4>;

Rgba Bytes(const glm::vec4& c) {
  Rgba out{};
  // Rounds to the nearest byte, so 0.5 becomes 128 and not 127. The comparisons are exact, so this
  // has to agree with the rounding used when the picture is drawn.
  for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<int>(std::lround(c[i] * 255.0f));
  return out;
}

Rgba PixelAt(const engine::PixelImage& image, int x, int y) {
  const std::uint8_t* p = image.PixelAt(x, y);
  return {p[0], p[1], p[2], p[3]};
}

// The middle pixel of cell (x, z).
Rgba CellPixel(const engine::PixelImage& image, const CourseFile& course, int x, int z) {
  const auto layout = CoursePreview::Fit(course.width, course.height, image.width, image.height);
  const int px = static_cast<int>(layout.left + (static_cast<float>(x) + 0.5f) * layout.scale);
  const int py =
      static_cast<int>(layout.top + (static_cast<float>(course.height - 1 - z) + 0.5f) * layout.scale);
  return PixelAt(image, px, py);
}

int CountOf(const engine::PixelImage& image, const Rgba& colour) {
  int n = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) n += PixelAt(image, x, y) == colour ? 1 : 0;
  return n;
}

// 16 × 6 cells: wider than the picture, so it fills the width and leaves bands above and below.
constexpr const char* kCourse =
    "type TimeAttack\n"
    "point0 2 1 3 2\n"
    "point1 5 1 6 2\n"
    "point2 8 1 9 2\n"
    "goal 11 1 12 2\n"
    "grid 16 6\n"
    "################\n"
    "#.B.E~*=o_.....#\n"
    "#..............#\n"
    "#..............#\n"
    "#..............#\n"
    "################\n";

const CourseTheme& Theme(const char* name) {
  const CourseTheme* theme = CourseTheme::Named(name);
  // Throwing ends the test with the missing name in the message, where a plain assertion could not
  // leave a function that returns a reference.
  if (theme == nullptr) throw std::runtime_error(std::string("no theme ") + name);
  return *theme;
}

TEST(CoursePreviewTest, EachCellShowsItsThemeColourAndTheBandsShowTheBorder) {
  const CourseFile course = CourseFile::Parse(kCourse, "preview.course");
  for (const char* name : {"garden", "park", "estate"}) {
    SCOPED_TRACE(name);
    const CourseTheme& theme = Theme(name);
    const engine::PixelImage image = CoursePreview::Draw(course, theme);
    ASSERT_EQ(image.width, CoursePreview::WIDTH);
    ASSERT_EQ(image.height, CoursePreview::HEIGHT);
    struct Case {
      int x, z;
      glm::vec4 colour;
      const char* what;
    };
    const Case cases[] = {
        {0, 0, CoursePreview::FenceTop(theme), "fence corner"},
        {7, 5, CoursePreview::FenceTop(theme), "north fence"},
        {1, 4, CoursePreview::GRASS, "grass"},
        {1, 3, CoursePreview::GRASS_STRIPE, "mown stripe"},
        {2, 4, CoursePreview::BOOST, "boost grass"},
        {4, 4, CoursePreview::ENERGY, "energy grass"},
        {5, 4, theme.water, "water"},
        {7, 4, theme.stone, "stone path"},
        {8, 4, theme.rock, "rock"},
        {9, 4, theme.ground, "bare ground"},
        {11, 1, CoursePreview::GOAL_DARK, "goal, dark square"},
        {12, 1, CoursePreview::GOAL_LIGHT, "goal, light square"},
        {12, 2, CoursePreview::GOAL_DARK, "goal, dark square"},
    };
    for (const Case& c : cases) EXPECT_EQ(CellPixel(image, course, c.x, c.z), Bytes(c.colour)) << c.what;
    // The flower bed blooms in one of the theme's flower colours.
    std::set<Rgba> flowers;
    for (const glm::vec4& f : theme.flowers) flowers.insert(Bytes(f));
    EXPECT_EQ(flowers.count(CellPixel(image, course, 6, 4)), 1u) << "flower bed";
    // 16 × 6 cells at 32 pixels: 48-pixel bands above and below, none at the sides.
    for (const auto& [x, y] : {std::pair{0, 0}, {511, 47}, {256, 240}, {0, 287}})
      EXPECT_EQ(PixelAt(image, x, y), Bytes(theme.border)) << x << "," << y;
    EXPECT_EQ(PixelAt(image, 0, 48), Bytes(CoursePreview::FenceTop(theme)));
    EXPECT_EQ(PixelAt(image, 511, 239), Bytes(CoursePreview::FenceTop(theme)));
  }
}

TEST(CoursePreviewTest, ATallCourseKeepsItsAspectBetweenSideBands) {
  const CourseFile course = CourseFile::Parse(
      "type TimeAttack\npoint0 0 0 1 1\npoint1 0 2 1 3\npoint2 0 4 1 5\ngoal 2 6 3 7\n"
      "grid 4 8\n####\n#..#\n#..#\n#..#\n#..#\n#..#\n#..#\n####\n",
      "tall.course");
  const CourseTheme& theme = Theme("park");
  const engine::PixelImage image = CoursePreview::Draw(course, theme);
  // 288 / 8 = 36 pixels a cell, so the grid is 144 wide, from x = 184 to 327.
  const Rgba border = Bytes(theme.border), fence = Bytes(CoursePreview::FenceTop(theme));
  for (int y : {0, 143, 287}) {
    EXPECT_EQ(PixelAt(image, 183, y), border) << y;
    EXPECT_EQ(PixelAt(image, 184, y), fence) << y;
    EXPECT_EQ(PixelAt(image, 327, y), fence) << y;
    EXPECT_EQ(PixelAt(image, 328, y), border) << y;
  }
}

class ShippedPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Starts from an empty Resources so that nothing registered or cached by an earlier test can
    // answer for the preview loaders.
    engine::Resources::Reset();
    game::CoursePreviewAssets::Register();
  }
  void TearDown() override { engine::Resources::Reset(); }

  static game::CourseDataTable Table() {
    return game::JsonAsset::Load("Data/CourseDataTable", [](const std::string& text) {
      return game::CourseDataTable::LoadFromJson(text);
    });
  }
};

TEST_F(ShippedPreviewTest, EveryCourseImagePathLoadsItsPreviewInItsGradesTheme) {
  const game::CourseDataTable table = Table();
  ASSERT_FALSE(table.courseDataList.empty());
  const char* keep = std::getenv("MOWRACE_PREVIEW_DIR");  // set it to look at the pictures
  for (const game::CourseData& course : table.courseDataList) {
    SCOPED_TRACE(course.sceneName);
    const std::string path = "Image/" + course.imagePath;
    const auto image = engine::Resources::Load<engine::PixelImage>(path);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, CoursePreview::WIDTH);
    EXPECT_EQ(image->height, CoursePreview::HEIGHT);
    const CourseTheme& theme = game::CourseThemeTable::Shipped().ForGrade(static_cast<int>(course.grade));
    const int fence = CountOf(*image, Bytes(CoursePreview::FenceTop(theme)));
    const int grass =
        CountOf(*image, Bytes(CoursePreview::GRASS)) + CountOf(*image, Bytes(CoursePreview::GRASS_STRIPE));
    EXPECT_GT(fence, 200) << "the course's fences, in its theme";
    EXPECT_GT(grass, image->width * image->height / 20) << "the course's grass";
    const bool cutAll = CourseFile::Load(course.sceneName).gameType == game::GameType::CutAll;
    EXPECT_EQ(CountOf(*image, Bytes(CoursePreview::GOAL_DARK)) > 0, !cutAll)
        << "a goal, unless it is a cut-all course";
    const auto sprite = engine::Resources::Load<engine::Sprite>(path);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->texture, nullptr);
    EXPECT_EQ(sprite->texture->width(), CoursePreview::WIDTH);
    EXPECT_EQ(sprite->texture->pixels(), image->pixels);
    if (keep != nullptr)
      engine::ImageIO::WritePng(std::filesystem::path(keep) / (course.imagePath + ".png"), *image);
  }
  EXPECT_EQ(engine::Resources::Load<engine::PixelImage>("Image/course_9999"), nullptr);
  EXPECT_EQ(engine::Resources::Load<engine::Sprite>("Image/course_9999"), nullptr);
  EXPECT_EQ(engine::Resources::Load<engine::PixelImage>("Image/../Courses/Track0001"), nullptr);
}

TEST_F(ShippedPreviewTest, ABronzeAndAGoldCourseShowTheirOwnThemesOnly) {
  const game::CourseDataTable table = Table();
  const game::CourseData* bronze = nullptr;
  const game::CourseData* gold = nullptr;
  for (const game::CourseData& c : table.courseDataList) {
    if (c.grade == game::Grade::Bronze && bronze == nullptr) bronze = &c;
    if (c.grade == game::Grade::Gold && gold == nullptr) gold = &c;
  }
  ASSERT_TRUE(bronze && gold);
  const CourseTheme& garden = Theme("garden");
  const CourseTheme& estate = Theme("estate");
  const auto bronzeImage = engine::Resources::Load<engine::PixelImage>("Image/" + bronze->imagePath);
  const auto goldImage = engine::Resources::Load<engine::PixelImage>("Image/" + gold->imagePath);
  ASSERT_TRUE(bronzeImage && goldImage);
  for (const auto& [colour, what] : {std::pair{CoursePreview::FenceTop(garden), "picket fence"},
                                     {garden.ground, "sandy soil"},
                                     {garden.water, "goldfish pond"}}) {
    EXPECT_GT(CountOf(*bronzeImage, Bytes(colour)), 0) << what;
    EXPECT_EQ(CountOf(*goldImage, Bytes(colour)), 0) << what;
  }
  for (const auto& [colour, what] : {std::pair{CoursePreview::FenceTop(estate), "hedge"},
                                     {estate.ground, "raked gravel"},
                                     {estate.water, "canal"}}) {
    EXPECT_GT(CountOf(*goldImage, Bytes(colour)), 0) << what;
    EXPECT_EQ(CountOf(*bronzeImage, Bytes(colour)), 0) << what;
  }
}

}  // namespace
