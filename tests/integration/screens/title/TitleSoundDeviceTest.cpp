// The program's start on the title with a sound card (SDL's dummy driver stands in for one): the device
// opens on a worker thread while the title comes up, and the title's music, made in the background,
// plays through the device once both are ready.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "game/app/GameRuntime.h"
#include "game/core/GameSceneManager.h"
#include "game/core/SceneFactory.h"
#include "game/core/UIViewManager.h"
#include "game/core/UIViewSortOrder.h"
#include "game/core/sound/SoundManager.h"
#include "game/screens/title/TitleView.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace {

using namespace std::chrono_literals;

TEST(TitleSoundDevice, TheTitleIsUpOnTheFirstFrameAndItsMusicPlaysThroughTheDevice) {
  setenv("LC_ALL", "en_US.UTF-8", 1);
  const std::filesystem::path profile = mowrace::test::MakeTempDir("title-device");
  platform::PlayerPrefs::Open(profile);
  engine::Resources::SetRoot(mowrace::test::AssetDir());
  {
    engine::Engine engine;
    game::GameRuntime::Config config;
    config.audioDevice = true;
    config.musicInBackground = true;
    config.prepareTitle = true;
    game::GameRuntime runtime(engine, config);
    runtime.Boot([] {
      game::GameSceneManager::Instance()->ChangeScene(game::SceneFactory::Create(game::SceneType::Title),
                                                      true);
    });
    runtime.Frame(1.0f / 60.0f);
    auto* title =
        dynamic_cast<game::TitleView*>(game::UIViewManager::Instance().GetView(game::UIViewName::titleView));
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->gameObject()->activeInHierarchy());

    game::BgmPlayer& music = game::SoundManager::Instance()->BGM();
    const auto giveUp = std::chrono::steady_clock::now() + 30s;
    while (music.waiting() && std::chrono::steady_clock::now() < giveUp) {
      runtime.Frame(1.0f / 60.0f);
      std::this_thread::sleep_for(5ms);
    }
    ASSERT_FALSE(music.waiting()) << "the music never started";
    ASSERT_NE(engine::AudioSystem::Current(), nullptr);
    EXPECT_EQ(engine::AudioSystem::Current()->backend().name(), "sdl_mixer");
    ASSERT_NE(music.audioSource->clip(), nullptr);
    EXPECT_EQ(music.audioSource->clip()->name(), "BGM_01");
    EXPECT_TRUE(music.audioSource->isPlaying());
    EXPECT_EQ(engine::AudioSystem::Current()->backend().ActiveCount(), 1);
  }
  platform::PlayerPrefs::Close();
  std::filesystem::remove_all(profile);
}

}  // namespace
