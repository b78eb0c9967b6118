#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/GlBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OverlayUIRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/core/UIViewManager.h"
#include "game/data/DataManager.h"
#include "game/services/AchievementsView.h"
#include "game/services/AdsUtility.h"
#include "game/services/PlatformServices.h"
#include "game/services/ShareNoticeView.h"
#include "engine/ui/Button.h"
#include "platform/ads/AdClipView.h"
#include "platform/ads/LocalRewardedVideo.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"
#include "tests/support/SkipUnlessRequired.h"

namespace {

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

  for (int i = 0; i < 200; ++i) engine.Frame(1.0f / 60.0f);  // past the reward: the cross shows
  ASSERT_TRUE(render.Screenshot(out / "services_ad_clip_end.png"));
  auto* ads = static_cast<platform::LocalRewardedVideo*>(game::PlatformServices::Current().ads.get());
  ASSERT_NE(ads->clip(), nullptr);
  ads->clip()->closeButton()->onClick.Invoke();
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(ads->clip(), nullptr);

  game::AchievementsView::Open([](const std::string& id) { return id == "mission_0011" || id == "mission_0022"; });
  game::ShareNoticeView::Show("The message is on the clipboard. Paste it wherever you want to share it.");
  for (int i = 0; i < 40; ++i) engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(render.Screenshot(out / "services_achievements.png"));

  game::AdsUtility::Reset();
  game::PlatformServices::Reset();
  game::UIViewManager::ResetInstance();
  game::DataManager::ResetInstance();
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(profile);
}

}  // namespace
