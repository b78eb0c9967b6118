#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>

#include "SoundTestFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/core/sound/SoundManager.h"
#include "game/data/GamePlayerPrefs.h"

namespace {

using game::GamePlayerPrefs;
using game::SoundManager;

class SoundManagerTest : public mowrace::test::SoundTestFixture {};

TEST_F(SoundManagerTest, BuildsNineNamedChannelsWithTheGamesClips) {
  engine::GameObject* base = engine::GameObject::Create("Base");
  SoundManager* manager = game::CreateSoundManager(base, game::MusicLoading::OnFirstPlay);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(SoundManager::Instance(), manager);
  EXPECT_EQ(manager->gameObject()->name(), "SoundManager");
  EXPECT_EQ(manager->gameObject()->transform().parent(), &base->transform());

  std::vector<engine::AudioSource*> sources;
  manager->gameObject()->GetComponentsInChildren(sources);
  // A set makes the comparison independent of the order in which children are found.
  std::set<std::string> names;
  for (auto* source : sources) names.insert(source->name());
  EXPECT_EQ(names, (std::set<std::string>{"SESlot0", "SESlot1", "SESlot2", "SESlot3", "SESlot4", "SESlot5",
                                          "SESlot6", "SESlot7", "BGMSlot0"}));
  // The clip lists must cover every enumerator, as the players use it as an index.
  EXPECT_EQ(manager->SE().audioClips.size(), static_cast<std::size_t>(game::SE::MAX));
  EXPECT_EQ(manager->BGM().audioClips.size(), static_cast<std::size_t>(game::BGM::MAX));
}

TEST_F(SoundManagerTest, WakesWithTheStoredVolumeOrHalfWhenNoneIsStored) {
  SoundManager* manager = MakeSoundManager();
  // Relies on no volume being stored when the test begins.
  EXPECT_FLOAT_EQ(manager->SE().volumeScale, 0.5f);
  EXPECT_FLOAT_EQ(manager->BGM().volumeScale, 0.5f);
  // The old manager must be gone before the next is built, because a second one beside a live
  // instance removes itself. The frame lets the destruction take effect.
  engine::Destroy(manager->gameObject());
  engine.Frame(0.02f);

  // Written before the manager is made, since the stored value is read as it wakes.
  GamePlayerPrefs::SetFloat(GamePlayerPrefs::KEY_SOUND_VOLUME, 0.3f);
  manager = MakeSoundManager();
  EXPECT_FLOAT_EQ(manager->SE().volumeScale, 0.3f);
  EXPECT_FLOAT_EQ(manager->BGM().volumeScale, 0.3f);
}

TEST_F(SoundManagerTest, SettingsVolumeReachesMusicAtOnceAndEffectsFromTheNextOne) {
  SoundManager* manager = MakeSoundManager();
  manager->BGM().Play(game::BGM::BGM_02, 1.0f, true);
  const int effect = manager->SE().Play(game::SE::Engine, 1.0f, true);
  manager->SetSoundVolumeScale(0.8f);
  EXPECT_FLOAT_EQ(manager->BGM().audioSource->volume(), 0.8f);
  // The engine loop keeps 0.5, the scale in force when it started, while the music moves to 0.8
  // and so does the next effect.
  EXPECT_FLOAT_EQ(manager->SE().Source(effect)->volume(), 0.5f);
  EXPECT_FLOAT_EQ(manager->SE().Source(manager->SE().Play(game::SE::Ok, 1.0f, false))->volume(), 0.8f);
  EXPECT_TRUE(manager->BGM().audioClips[1]->loaded()) << "a track is synthesised when first played";
  EXPECT_FALSE(manager->BGM().audioClips[0]->loaded());
}

TEST_F(SoundManagerTest, BackgroundMusicStartsWhenReadyAndOnlyThePlayingTrackStaysInMemory) {
  SoundManager* manager = game::CreateSoundManager(nullptr, game::MusicLoading::Background);
  game::BgmPlayer& bgm = manager->BGM();
  for (const auto& clip : bgm.audioClips)
    EXPECT_FALSE(clip->loaded()) << "nothing is made before it is asked for";
  bgm.Play(game::BGM::BGM_02, 1.0f, true);
  EXPECT_TRUE(bgm.waiting()) << "the frame that asks does not wait for the synthesis";
  EXPECT_FALSE(bgm.audioSource->isPlaying());
  bgm.Play(game::BGM::BGM_02, 1.0f, true);  // asking again while it is being made changes nothing
  for (int i = 0; i < 1500 && bgm.waiting(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.Frame(0.02f);
  }
  ASSERT_FALSE(bgm.waiting());
  EXPECT_TRUE(bgm.audioSource->isPlaying());
  EXPECT_TRUE(bgm.audioSource->loop());
  EXPECT_FLOAT_EQ(bgm.audioSource->volume(), 0.5f);
  const engine::AudioClipPtr second = bgm.audioClips[1];
  EXPECT_GT(second->frames(), 44100 * 20);

  bgm.Play(game::BGM::BGM_01, 1.0f, true);  // the next screen's music
  EXPECT_FALSE(second->loaded()) << "a replaced track gives its samples back";
  for (int i = 0; i < 1500 && bgm.waiting(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.Frame(0.02f);
  }
  EXPECT_TRUE(bgm.audioSource->isPlaying());
  bgm.Stop();
  EXPECT_FALSE(bgm.audioClips[0]->loaded());
  EXPECT_GT(second->samples(), 44100 * 20) << "and is made again when needed";
}

TEST_F(SoundManagerTest, ASecondManagerRemovesItself) {
  SoundManager* first = MakeSoundManager();
  // A Ref turns false once its object is destroyed, so the intruder can be tested after the frame
  // without touching a dead pointer.
  engine::Ref<SoundManager> intruder = engine::GameObject::Create("Another")->AddComponent<SoundManager>();
  engine.Frame(0.02f);
  EXPECT_EQ(SoundManager::Instance(), first);
  EXPECT_FALSE(intruder);
  EXPECT_EQ(game::CreateSoundManager(nullptr), first) << "building again hands back the one there is";
}

}  // namespace
