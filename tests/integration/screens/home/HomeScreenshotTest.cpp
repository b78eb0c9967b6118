#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/core/CustomButton.h"
#include "game/core/GlobalMenuView.h"
#include "game/core/PopupView.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "tests/integration/screens/home/HomeHarness.h"
#include "tests/support/SkipUnlessRequired.h"

namespace {

using mowrace::test::HomeHarness;

struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  const unsigned char* At(int x, int y) const {
    return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
  }
  // Pixels in the box (shares of the picture) that pass `test`.
  template <typename F>
  int Count(float x0, float y0, float x1, float y1, F test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x)
        if (test(At(x, y))) ++n;
    return n;
  }
};

Pixels Load(const std::filesystem::path& path) {
  Pixels p;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &p.width, &p.height, &channels, 4);
  if (data == nullptr) return {};
  p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
  stbi_image_free(data);
  return p;
}

std::filesystem::path OutDir() {
  const char* dir = std::getenv("MOWRACE_BUILD_DIR");
  return dir ? dir : ".";
}

Pixels Shot(HomeHarness& h, const std::string& name) {
  h.Frames(40);
  const std::filesystem::path path = OutDir() / name;
  EXPECT_TRUE(h.runtime().Screenshot(path.string()));
  return Load(path);
}

bool MowerRed(const unsigned char* p) {
  return p[0] > 150 && p[1] < 90 && p[2] < 90;
}
bool PlankCream(const unsigned char* p) {
  return p[0] > 170 && p[1] > 160 && p[2] > 120 && p[2] < p[0];
}
bool BarGreen(const unsigned char* p) {
  return p[1] > p[0] + 50 && p[1] > p[2] + 60;
}

// The garage: the painted wall and floor behind the 3D mower on its turntable, the menu bar over both.
void CheckGarage(const Pixels& p, const std::string& what) {
  ASSERT_GT(p.width, 0) << what;
  // The mower's red body stands in front of the backdrop, in the middle of the picture.
  EXPECT_GT(p.Count(0.35f, 0.45f, 0.65f, 0.85f, MowerRed), 400) << what;
  // The plank wall shows beside the door, behind the name plate and the coins.
  EXPECT_GT(p.Count(0.05f, 0.2f, 0.3f, 0.35f, PlankCream), 2000) << what;
  // The bar along the top.
  EXPECT_GT(p.Count(0.3f, 0.0f, 0.7f, 0.1f, BarGreen), 3000) << what;
}

// The course scene and the match room are other screens' work; stand-ins let their buttons show.
class StandInScene : public game::BaseScene {
 public:
  explicit StandInScene(game::SceneType type) : BaseScene(type) {}
};

float MeanBrightness(const Pixels& p, float x0, float y0, float x1, float y1) {
  long total = 0;
  const int n = p.Count(x0, y0, x1, y1, [&total](const unsigned char* px) {
    total += px[0] + px[1] + px[2];
    return true;
  });
  return n > 0 ? static_cast<float>(total) / static_cast<float>(n) : 0.0f;
}

// The question on the first visit in `first`, then the garage in both languages.
void RunGarageShots(int width, int height, const std::string& tag, platform::SystemLanguage first) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  HomeHarness h(true, width, height);
  for (auto type : {game::SceneType::Course, game::SceneType::VSRoom})
    if (!game::SceneFactory::Has(type))
      game::SceneFactory::Register(type, [type] { return std::make_shared<StandInScene>(type); });
  h.Boot([first] {
    game::GamePlayerPrefs::SetUserName("MowKing");
    game::GamePlayerPrefs::SetCoin(12480);
    game::GamePlayerPrefs::SetLanauge(first);
  });
  h.menu()->UpdateText();
  h.menu()->UpdateName();
  h.menu()->UpdateCoin();
  const bool english = first == platform::SystemLanguage::English;
  const std::string lang = english ? "en" : "ja";
  auto* question = dynamic_cast<game::PopupView*>(game::UIViewManager::Instance().GetView("PopupView"));
  ASSERT_NE(question, nullptr);
  const Pixels asked = Shot(h, "home_upload_question_" + lang + "_" + tag + ".png");
  ASSERT_GT(asked.width, 0);
  // The question's cream panel covers the middle.
  EXPECT_GT(asked.Count(0.35f, 0.4f, 0.65f, 0.6f, [](auto* px) { return px[0] > 230 && px[1] > 220; }), 2000);
  h.Tap(question->noButton->gameObject());

  const Pixels garage = Shot(h, "home_garage_" + lang + "_" + tag + ".png");
  CheckGarage(garage, lang + " " + tag);
  // While the question was open, the garage around it was dimmed.
  EXPECT_LT(MeanBrightness(asked, 0.02f, 0.45f, 0.2f, 0.7f) + 60,
            MeanBrightness(garage, 0.02f, 0.45f, 0.2f, 0.7f));

  const auto second = english ? platform::SystemLanguage::Japanese : platform::SystemLanguage::English;
  game::GamePlayerPrefs::SetLanauge(second);
  h.menu()->UpdateText();
  h.EnterHomeAgain();
  CheckGarage(Shot(h, std::string("home_garage_") + (english ? "ja" : "en") + "_" + tag + ".png"),
              "second " + tag);
}

TEST(HomeScreenshotTest, GarageAndUploadQuestionAtSixteenToNine) {
  RunGarageShots(1280, 720, "16x9", platform::SystemLanguage::English);
}

TEST(HomeScreenshotTest, GarageAndUploadQuestionAtFourToThreeInJapaneseFirst) {
  RunGarageShots(1024, 768, "4x3", platform::SystemLanguage::Japanese);
}

}  // namespace
