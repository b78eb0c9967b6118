#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OverlayUIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/services/AchievementsView.h"
#include "game/services/AdsUtility.h"
#include "game/services/PlatformServices.h"
#include "game/services/ShareNoticeView.h"
#include "platform/ads/AdClipView.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/PictureRegions.h"
#include "tests/support/SkipUnlessRequired.h"
#include "tests/support/TestPaths.h"

namespace {

namespace shot = mowrace::test;

// The ad clip half-way and the achievements screen with the share notice, drawn by the GL renderer.
TEST(ServicesScreenshotTest, AdClipAndAchievementsScreen) {
  if (std::getenv("DISPLAY") == nullptr) MOWRACE_SKIP_UNLESS_REQUIRED("no display");
  const std::filesystem::path profile = mowrace::test::MakeTempDir("services-shot");
  platform::PlayerPrefs::Open(profile);
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  engine::Engine engine;
  engine::Window window(engine::WindowConfig{"mowrace services", 1280, 720, false, false, false});
  engine::GlBackend backend(window);
  engine::RenderSystem render(backend);
  render.AttachTo(engine);
  game::UIViewManager::ResetInstance();
  game::UIViewManager::Instance();
  engine::GameObject* rootObject = engine::GameObject::Create("RootUI");
  auto* root = rootObject->AddComponent<engine::UIRoot>();
  rootObject->AddComponent<engine::EventSystem>();
  engine::OverlayUIRenderer overlay(render, *root);
  root->SetRenderer(&overlay);
  game::DataManager::ResetInstance();
  game::DataManager::Instance().Load();
  game::PlatformServices::Install(game::PlatformServices::Local(profile, {}, nullptr, nullptr));
  const std::filesystem::path out =
      std::filesystem::path(std::getenv("MOWRACE_BUILD_DIR") ? std::getenv("MOWRACE_BUILD_DIR") : ".");

  game::AdsUtility::Init();
  game::AdsUtility::ShowAds(nullptr, nullptr);
  for (int i = 0; i < 150; ++i) engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(render.Screenshot(out / "services_ad_clip.png"));
  {
    // Half-way: the seconds left in their badge top left, the skip button top right, the clip's title
    // over its sky and its lawn below.
    const auto picture = shot::LoadShot("services_ad_clip.png");
    ASSERT_TRUE(picture);
    EXPECT_LT(shot::MeanLuminance(*picture, {0.03f, 0.05f, 0.08f, 0.14f}), 140.0) << "no countdown badge";
    EXPECT_LT(shot::MeanLuminance(*picture, {0.92f, 0.05f, 0.97f, 0.14f}), 140.0) << "no skip button";
    EXPECT_GT(shot::CountIn(*picture, {0.33f, 0.15f, 0.67f, 0.26f}, shot::LightText), 5000) << "no title";
    EXPECT_GT(shot::FractionIn(*picture, {0.0f, 0.45f, 1.0f, 0.55f}, shot::Green), 0.95) << "no lawn";
  }

  for (int i = 0; i < 200; ++i) engine.Frame(1.0f / 60.0f);  // past the reward: the cross shows
  ASSERT_TRUE(render.Screenshot(out / "services_ad_clip_end.png"));
  {
    // Past the reward: the countdown is gone (sky where its badge was), the close cross top right.
    const auto picture = shot::LoadShot("services_ad_clip_end.png");
    ASSERT_TRUE(picture);
    EXPECT_GT(shot::MeanLuminance(*picture, {0.03f, 0.05f, 0.08f, 0.14f}), 170.0)
        << "the countdown still shows";
    EXPECT_LT(shot::MeanLuminance(*picture, {0.92f, 0.05f, 0.97f, 0.14f}), 140.0) << "no close button";
  }
  auto* ads = static_cast<platform::LocalRewardedVideo*>(game::PlatformServices::Current().ads.get());
  ASSERT_NE(ads->clip(), nullptr);
  ads->clip()->closeButton()->onClick.Invoke();
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(ads->clip(), nullptr);

  game::AchievementsView::Open(
      [](const std::string& id) { return id == "mission_0011" || id == "mission_0022"; });
  game::ShareNoticeView::Show("The message is on the clipboard. Paste it wherever you want to share it.");
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(render.Screenshot(out / "services_achievements.png"));
  {
    // The two cleared missions are the gold pills (first course's first time, second course's second);
    // the others stay grey. The share notice is the dark band with its white text at the bottom.
    const auto picture = shot::LoadShot("services_achievements.png");
    ASSERT_TRUE(picture);
    const struct {
      shot::Band pill;
      bool cleared;
    } pills[] = {{{0.51f, 0.27f, 0.60f, 0.34f}, true},
                 {{0.63f, 0.27f, 0.72f, 0.34f}, false},
                 {{0.51f, 0.41f, 0.60f, 0.48f}, false},
                 {{0.63f, 0.41f, 0.72f, 0.48f}, true},
                 {{0.75f, 0.55f, 0.84f, 0.62f}, false}};
    for (const auto& p : pills) {
      const int gold = shot::CountIn(*picture, p.pill, shot::HighlightYellow);
      if (p.cleared) {
        EXPECT_GT(gold, 2000) << "a cleared mission's pill at " << p.pill.x0 << "," << p.pill.y0
                              << " is not gold";
      } else {
        EXPECT_EQ(gold, 0) << "a mission not cleared is gold at " << p.pill.x0 << "," << p.pill.y0;
      }
    }
    EXPECT_LT(shot::MeanLuminance(*picture, {0.15f, 0.84f, 0.85f, 0.92f}), 100.0) << "no share notice";
    EXPECT_GT(shot::CountIn(*picture, {0.15f, 0.84f, 0.85f, 0.92f}, shot::LightText), 1000)
        << "no notice text";
  }

  game::AdsUtility::Reset();
  game::PlatformServices::Reset();
  game::UIViewManager::ResetInstance();
  game::DataManager::ResetInstance();
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(profile);
}

}  // namespace
