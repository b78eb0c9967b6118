#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageIO.h"
#include "game/data/TipsDataTable.h"
#include "game/looks/PaintedPictures.h"
#include "game/race/RacePlay.h"
#include "game/screens/ScreenRegistry.h"
#include "game/screens/tips/TipsPictures.h"
#include "game/screens/title/TitleScreens.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {
namespace {

// Coarse colours (5 bits a channel) of the opaque pixels, and how much of the picture is opaque.
std::set<int> Colours(const engine::PixelImage& image) {
  std::set<int> colours;
  for (int y = 0; y < image.height; y += 3)
    for (int x = 0; x < image.width; x += 3) {
      const std::uint8_t* p = image.PixelAt(x, y);
      if (p[3] > 200) colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
    }
  return colours;
}

std::filesystem::path Out(const std::string& name) {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  return std::filesystem::path(dir ? dir : ".") / name;
}

class PaintedPicturesTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  void SetUp() override {
    engine::Resources::SetRoot(AssetDir());
    game::RacePlay::RegisterAll();
    game::RegisterScreens();
  }
};

// Every tips page's picture is painted, at the size its place on the page has, and no two are alike.
TEST_F(PaintedPicturesTest, EveryTipsPictureOfTheTableIsPaintedAndDistinct) {
  game::TipsDataTable table =
      game::TipsDataTable::LoadFromJson(*engine::Resources::LoadText("Data/TipsDataTable"));
  ASSERT_FALSE(table.tipsDataList.empty());
  std::set<std::vector<std::uint8_t>> seen;
  for (const game::TipsData& page : table.tipsDataList) {
    SCOPED_TRACE(page.imagePath);
    const auto image = engine::Resources::Load<engine::PixelImage>(page.imagePath);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width,
              page.isImageFull ? game::TipsPictures::FULL_WIDTH : game::TipsPictures::SIDE_WIDTH);
    EXPECT_EQ(image->height,
              page.isImageFull ? game::TipsPictures::FULL_HEIGHT : game::TipsPictures::SIDE_HEIGHT);
    EXPECT_GT(Colours(*image).size(), 25u) << "a picture, not a flat fill";
    EXPECT_TRUE(seen.insert(image->pixels).second) << "the same picture as another page";
    engine::ImageIO::WritePng(Out("painted_" + page.imagePath.substr(page.imagePath.rfind('/') + 1) + ".png"),
                              *image);
  }
  EXPECT_FALSE(game::TipsPictures::Paint("tips_9999").has_value());
}

TEST_F(PaintedPicturesTest, TitleBackgroundIsOpaqueAndArtworkSitsOnATransparentGround) {
  const auto background = engine::Resources::Load<engine::PixelImage>(game::TitlePicturePaths::BACKGROUND);
  ASSERT_NE(background, nullptr);
  const auto artwork = engine::Resources::Load<engine::PixelImage>(game::TitlePicturePaths::ARTWORK);
  ASSERT_NE(artwork, nullptr);
  std::size_t opaque = 0;
  for (std::size_t i = 3; i < background->pixels.size(); i += 4) opaque += background->pixels[i] == 255;
  EXPECT_EQ(opaque, background->pixels.size() / 4);
  // The artwork's corners are clear, its middle is the mower.
  EXPECT_EQ(artwork->PixelAt(0, 0)[3], 0);
  EXPECT_EQ(artwork->PixelAt(artwork->width - 1, 0)[3], 0);
  EXPECT_EQ(artwork->PixelAt(artwork->width / 2, artwork->height * 3 / 4)[3], 255);
  EXPECT_GT(Colours(*artwork).size(), 25u);
  engine::ImageIO::WritePng(Out("painted_bg_001.png"), *background);
  engine::ImageIO::WritePng(Out("painted_title_art.png"), *artwork);
}

// The title's pictures painted ahead on workers are the very pictures painted on the spot, taken once
// (the next ask paints again); a path no painter knows is nothing, ahead or not.
TEST_F(PaintedPicturesTest, PicturesPaintedAheadAreThosePaintedOnTheSpot) {
  const std::vector<std::string> paths = {game::TitlePicturePaths::BACKGROUND,
                                          game::TitlePicturePaths::ARTWORK, "Image/no_such_picture"};
  std::vector<std::optional<engine::PixelImage>> onTheSpot;
  for (const auto& path : paths) onTheSpot.push_back(game::PaintedPictures::Paint(path));
  game::PaintedPictures::PaintAhead(paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    SCOPED_TRACE(paths[i]);
    const auto ahead = game::PaintedPictures::Paint(paths[i]);
    ASSERT_EQ(ahead.has_value(), onTheSpot[i].has_value());
    if (!ahead) continue;
    EXPECT_EQ(ahead->width, onTheSpot[i]->width);
    EXPECT_EQ(ahead->height, onTheSpot[i]->height);
    EXPECT_TRUE(ahead->pixels == onTheSpot[i]->pixels);
    const auto again = game::PaintedPictures::Paint(paths[i]);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->pixels == onTheSpot[i]->pixels);
  }
  ASSERT_FALSE(onTheSpot[2].has_value());
  // Painted ahead and never asked for: dropped without leaking a worker.
  game::PaintedPictures::PaintAhead(paths);
  game::PaintedPictures::DropPaintedAhead();
}

}  // namespace
}  // namespace mowrace::test
