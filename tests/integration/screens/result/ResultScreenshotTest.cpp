#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Sprite.h"
#include "game/core/BackgroundView.h"
#include "game/core/CustomButton.h"
#include "game/core/PopupView.h"
#include "game/core/UIText.h"
#include "game/core/UIViewManager.h"
#include "game/data/GamePlayerPrefs.h"
#include "game/screens/result/ResultView.h"
#include "platform/prefs/DeviceLanguage.h"
#include "tests/integration/screens/result/ResultWorld.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

using mowrace::test::ResultWorld;

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
  // Pixels passing `test` in a box given in fractions of the frame (origin top left).
  int Count(float x0, float y0, float x1, float y1, const std::function<bool(int, int, int)>& test) const {
    int n = 0;
    for (int y = static_cast<int>(y0 * height); y < static_cast<int>(y1 * height); ++y)
      for (int x = static_cast<int>(x0 * width); x < static_cast<int>(x1 * width); ++x) {
        const unsigned char* p = rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
        if (test(p[0], p[1], p[2])) ++n;
      }
    return n;
  }
};

std::filesystem::path ShotDir() {
  if (const char* dir = std::getenv("MOWRACE_SCREENSHOT_DIR")) return dir;
  return mowrace::test::MakeTempDir("resultshots");
}

Shot Take(ResultWorld& world, const std::string& name) {
  world.Frame();
  const std::filesystem::path path = ShotDir() / name;
  EXPECT_TRUE(world.runtime().Screenshot(path.string())) << path;
  Shot shot;
  int channels = 0;
  unsigned char* data = stbi_load(path.string().c_str(), &shot.width, &shot.height, &channels, 4);
  EXPECT_NE(data, nullptr) << path;
  if (data == nullptr) return shot;
  shot.rgba.assign(data, data + static_cast<size_t>(shot.width) * shot.height * 4);
  stbi_image_free(data);
  return shot;
}

bool Orange(int r, int g, int b) {
  return r > 210 && g > 110 && g < 170 && b < 70;
}
bool CoinYellow(int r, int g, int b) {
  return r > 220 && g > 170 && b < 90;
}
bool Cream(int r, int g, int b) {
  return r > 240 && g > 235 && b > 215;
}

// The result of a Gold course that cleared two missions, drawn by the GL renderer in English and in
// Japanese, in a 16:9 and a 4:3 window: mid count-up, the bonus offer, a mission popup and the end.
TEST(ResultScreenshots, CountUpBonusMissionAndEnd) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  struct Case {
    const char* lang;
    platform::SystemLanguage language;
    int width, height;
  } cases[] = {{"en", platform::SystemLanguage::English, 1280, 720},
               {"ja", platform::SystemLanguage::Japanese, 1280, 720},
               {"en_4x3", platform::SystemLanguage::English, 1024, 768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    ResultWorld world(ResultWorld::Ads(true), true, {}, c.width, c.height);
    game::GamePlayerPrefs::SetLanauge(c.language);
    game::GamePlayerPrefs::FinishReview();
    ResultWorld::StoreRace(7, 115.0f);
    // As the race shows it: over the flat background.
    if (auto* bg = game::UIViewManager::Instance().AddView<game::BackgroundView>("backgroundView", true)) {
      bg->Init(engine::Resources::Load<engine::Sprite>("Image/bg_001"));
      bg->SetSortOrder(5001);
    }
    game::ResultView* view = world.OpenResult(ResultWorld::Course(7), nullptr);
    ASSERT_NE(view, nullptr);
    const std::string prefix = std::string("result_") + c.lang + "_";

    world.FrameSeconds(1.25f);
    const Shot counting = Take(world, prefix + "1_countup.png");
    EXPECT_GT(counting.Count(0.1f, 0.2f, 0.9f, 0.8f, Cream), counting.width * counting.height / 10)
        << "the panel";
    EXPECT_GT(counting.Count(0.25f, 0.2f, 0.5f, 0.35f, Orange), 200) << "the NEW badge";
    EXPECT_GT(counting.Count(0.45f, 0.45f, 0.75f, 0.7f, CoinYellow), 200) << "the coin icon";

    ASSERT_TRUE(world.RunUntil([&] { return world.Popup() != nullptr; }, 2.0f));
    world.FrameSeconds(0.6f);
    Take(world, prefix + "2_bonus.png");
    world.Tap(world.Popup()->noButton->gameObject());

    ASSERT_TRUE(world.RunUntil([&] { return world.Popup() != nullptr; }, 2.0f));
    world.FrameSeconds(0.6f);
    Take(world, prefix + "3_mission.png");
    for (int missions = 0; missions < 2; ++missions) {
      ASSERT_TRUE(world.RunUntil(
          [&] { return world.Popup() != nullptr && world.Popup()->yesButton->IsInteractable(); }, 2.0f));
      world.FrameSeconds(0.1f);
      world.Tap(world.Popup()->yesButton->gameObject());
    }
    ASSERT_TRUE(world.RunUntil([&] { return view->isActive(); }, 2.0f));
    world.FrameSeconds(0.5f);
    Take(world, prefix + "4_end.png");
    EXPECT_EQ(view->coinValue->text(), "20");
  }
}

}  // namespace
