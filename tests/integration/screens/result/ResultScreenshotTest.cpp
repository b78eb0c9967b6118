#include <gtest/gtest.h>
#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/RectTransform.h"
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

bool ConfettiPink(int r, int g, int b) {
  return r > 225 && g > 80 && g < 150 && b > 130 && b < 200;
}
bool MedalGold(int r, int g, int b) {
  return r > 210 && g > 150 && g < 225 && b < 110;
}
bool PaleMedal(int r, int g, int b) {
  return r > 190 && r < 245 && std::abs(r - g) < 16 && r - b > 8 && r - b < 50;
}

// Pixels of `object`'s element as laid out now that pass `test`, and its area in pixels.
std::pair<int, int> CountOn(const Shot& shot, engine::GameObject* object,
                            const std::function<bool(int, int, int)>& test) {
  const engine::PixelRect r = object->GetComponent<engine::RectTransform>()->screenRect();
  const float w = static_cast<float>(shot.width), h = static_cast<float>(shot.height);
  return {shot.Count(r.x / w, r.y / h, (r.x + r.w) / w, (r.y + r.h) / h, test), static_cast<int>(r.w * r.h)};
}

// A new best on course 7 in 110 s (gold: its missions are 130, 120 and 113 s), in English and in
// Japanese: at the height of the burst the confetti is all over the screen, and a moment later the
// gold medal stands beside the run's time. A slower run that is no new best (140 s) gets no confetti
// and the pale medal.
TEST(ResultScreenshots, MedalAndNewBestCelebration) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("needs a display (Xvfb)");
  struct Case {
    const char* name;
    platform::SystemLanguage language;
    bool newBest;
  } cases[] = {{"en", platform::SystemLanguage::English, true},
               {"ja", platform::SystemLanguage::Japanese, true},
               {"en_slow", platform::SystemLanguage::English, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResultWorld world(ResultWorld::Ads(true), true);
    game::GamePlayerPrefs::SetLanauge(c.language);
    game::GamePlayerPrefs::FinishReview();
    if (!c.newBest) ResultWorld::StoreRace(7, 100.0f);
    ResultWorld::StoreRace(7, c.newBest ? 110.0f : 140.0f);
    if (auto* bg = game::UIViewManager::Instance().AddView<game::BackgroundView>("backgroundView", true)) {
      bg->Init(engine::Resources::Load<engine::Sprite>("Image/bg_001"));
      bg->SetSortOrder(5001);
    }
    game::ResultView* view = world.OpenResult(ResultWorld::Course(7), nullptr);
    ASSERT_NE(view, nullptr);
    const std::string prefix = std::string("result_medal_") + c.name + "_";
    world.FrameSeconds(0.7f);
    const Shot burst = Take(world, prefix + "1_burst.png");
    if (c.newBest)
      EXPECT_GT(burst.Count(0.0f, 0.0f, 1.0f, 1.0f, ConfettiPink), 150) << "pink confetti";
    else
      EXPECT_LT(burst.Count(0.0f, 0.0f, 1.0f, 1.0f, ConfettiPink), 20) << "no confetti";

    // The medal stamped on, before the bonus offer covers the screen.
    world.FrameSeconds(0.9f);
    const Shot medal = Take(world, prefix + "2_medal.png");
    engine::GameObject* icon = view->gameObject()->transform().Find("Panel/Times/Medal/Icon")->gameObject();
    const auto [count, area] = CountOn(medal, icon, c.newBest ? MedalGold : PaleMedal);
    EXPECT_GT(count, area / 6) << (c.newBest ? "the gold medal" : "the pale medal");
  }
}

}  // namespace
