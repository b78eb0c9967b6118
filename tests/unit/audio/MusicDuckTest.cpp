// The music steps back while the mower's engine is heard, and comes back when it is not: after the race,
// and under the pause dialog, where the engine is silenced but keeps its channel.
#include <gtest/gtest.h>

#include "SoundTestFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/core/sound/SoundManager.h"

namespace {

using game::SoundManager;

class MusicDuckTest : public mowrace::test::SoundTestFixture {};

TEST_F(MusicDuckTest, MusicEasesUnderTheEngineAndBackWhenItIsSilencedOrStopped) {
  SoundManager* manager = MakeSoundManager();
  manager->SetSoundVolumeScale(0.8f);
  manager->BGM().Play(game::BGM::BGM_02, 1.0f, true);
  engine::AudioSource* music = manager->BGM().audioSource.get();
  Advance(1.0f);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f) << "no engine, no duck";

  const int channel = manager->SE().Play(game::SE::Engine, 0.3f, true);
  ASSERT_GE(channel, 0);
  engine.Frame(0.02f);
  EXPECT_LT(music->volume(), 0.8f);
  EXPECT_GT(music->volume(), 0.5f) << "the music eases down rather than dropping at once";
  Advance(2.0f);
  EXPECT_FLOAT_EQ(music->volume(), 0.8f * SoundManager::MUSIC_UNDER_ENGINE);

  // The settings' volume still reaches the ducked music.
  manager->SetSoundVolumeScale(0.4f);
  EXPECT_FLOAT_EQ(music->volume(), 0.4f * SoundManager::MUSIC_UNDER_ENGINE);

  // A paused race silences the engine on its channel: the music comes back up, in real time.
  manager->SE().Source(channel)->setVolume(0.0f);
  Advance(2.0f);
  EXPECT_FLOAT_EQ(music->volume(), 0.4f);
  manager->SE().Source(channel)->setVolume(0.3f);
  Advance(2.0f);
  EXPECT_FLOAT_EQ(music->volume(), 0.4f * SoundManager::MUSIC_UNDER_ENGINE);

  // A track started under the engine starts ducked.
  manager->BGM().Play(game::BGM::BGM_01, 1.0f, true);
  EXPECT_FLOAT_EQ(music->volume(), 0.4f * SoundManager::MUSIC_UNDER_ENGINE);

  // The race is over: the engine stops and the music is back.
  manager->SE().Stop(channel);
  Advance(2.0f);
  EXPECT_FLOAT_EQ(music->volume(), 0.4f);
}

// Other effects, loops among them, leave the music alone.
TEST_F(MusicDuckTest, OtherEffectsDoNotDuck) {
  SoundManager* manager = MakeSoundManager();
  manager->BGM().Play(game::BGM::BGM_01, 1.0f, true);
  ASSERT_GE(manager->SE().Play(game::SE::Slide, 1.0f, true), 0);
  ASSERT_GE(manager->SE().Play(game::SE::Ok, 1.0f, false), 0);
  Advance(0.5f);
  EXPECT_FLOAT_EQ(manager->BGM().audioSource->volume(), 0.5f);
}

}  // namespace
