#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "SoundTestFixture.h"
#include "game/core/sound/BgmPlayer.h"

namespace {

using game::BGM;
using mowrace::test::ToneClip;

class BgmPlayerTest : public mowrace::test::SoundTestFixture {
 protected:
  // The base fixture is already built when this runs. Clips are listed in BGM order, because a
  // track is looked up by its enumerator.
  BgmPlayerTest() {
    player.audioClips = {ToneClip("BGM_01", 2.0f), ToneClip("BGM_02", 3.0f), ToneClip("BGM_03", 4.0f)};
    player.Init(engine::GameObject::Create("music"));
  }
  engine::AudioSource& source() { return *player.audioSource.get(); }

  game::BgmPlayer player;
};

TEST_F(BgmPlayerTest, PlaysOnItsOwnNamedChannelAndLoops) {
  EXPECT_EQ(source().name(), "BGMSlot0");
  player.volumeScale = 0.5f;
  player.Play(BGM::BGM_01, 0.8f, true);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(source().clip()->name(), "BGM_01");
  // Requested volume times scale: 0.8 × 0.5 = 0.4.
  EXPECT_FLOAT_EQ(source().volume(), 0.4f);
  Advance(5.0f);
  EXPECT_TRUE(source().isPlaying()) << "two and a half passes of a 2-second loop";
  EXPECT_NEAR(source().time(), 1.0f, 0.03f);
}

TEST_F(BgmPlayerTest, AskingForTheCurrentTrackLeavesItRunning) {
  player.Play(BGM::BGM_02, 1.0f, true);
  Advance(1.0f);
  player.Play(BGM::BGM_02, 0.2f, true);
  EXPECT_NEAR(source().time(), 1.0f, 0.03f);
  // The repeated request is ignored as a whole, so its volume of 0.2 does not apply either.
  EXPECT_FLOAT_EQ(source().volume(), 1.0f);
}

TEST_F(BgmPlayerTest, AnotherTrackReplacesTheCurrentOneFromItsStart) {
  player.Play(BGM::BGM_01, 1.0f, true);
  Advance(1.0f);
  player.Play(BGM::BGM_03, 1.0f, true);
  EXPECT_EQ(source().clip()->name(), "BGM_03");
  EXPECT_LT(source().time(), 0.03f);
  EXPECT_EQ(audio->backend().ActiveCount(), 1);
}

TEST_F(BgmPlayerTest, TracksOutsideTheListAreIgnored) {
  player.Play(BGM::BGM_01, 1.0f, true);
  // MAX is one past the last track and −1 is before the first; both must leave the current track
  // playing.
  player.Play(BGM::MAX, 1.0f, true);
  player.Play(static_cast<BGM>(-1), 1.0f, true);
  EXPECT_EQ(source().clip()->name(), "BGM_01");
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(BgmPlayerTest, StopForgetsTheTrackSoTheSameOneCanStartAgain) {
  player.Play(BGM::BGM_01, 1.0f, true);
  Advance(1.0f);
  player.Stop();
  EXPECT_FALSE(source().isPlaying());
  // With the clip kept, the next request for the same track would look like a repeat and be
  // ignored.
  EXPECT_EQ(source().clip(), nullptr);
  player.Play(BGM::BGM_01, 1.0f, true);
  EXPECT_TRUE(source().isPlaying());
  EXPECT_LT(source().time(), 0.03f);
}

TEST_F(BgmPlayerTest, ATrackPlayedOnceEndsAndLoopCanBeSwitchedWhilePlaying) {
  player.Play(BGM::BGM_01, 1.0f, false);
  Advance(2.1f);
  EXPECT_FALSE(source().isPlaying());
  player.Play(BGM::BGM_02, 1.0f, false);
  player.SetLoop(true);
  EXPECT_TRUE(player.isLoop);
  // 3.5 s outlasts the 3 s track, so it can still be playing only if SetLoop reached the running
  // source.
  Advance(3.5f);
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(BgmPlayerTest, VolumeAndMuteApplyToThePlayingTrackAtOnce) {
  player.Play(BGM::BGM_01, 1.0f, true);
  player.SetValume(0.3f);
  EXPECT_FLOAT_EQ(player.volumeScale, 0.3f);
  EXPECT_FLOAT_EQ(source().volume(), 0.3f);
  player.SetMute(true);
  EXPECT_TRUE(source().mute());
  EXPECT_TRUE(source().isPlaying());
  player.SetMute(false);
  EXPECT_FALSE(source().mute());
}

// The program opens the sound device on a worker thread, so a screen can ask for its music while there
// is no AudioSystem yet; the track must start once there is one, not be lost.
TEST_F(BgmPlayerTest, MusicAskedForBeforeTheSoundDeviceIsOpenStartsOnceItIs) {
  for (const bool background : {false, true}) {
    SCOPED_TRACE(background ? "made in the background" : "made on the spot");
    player.Stop();
    player.background = background;
    audio.reset();
    player.Play(BGM::BGM_02, 0.5f, true);
    player.Update();
    EXPECT_TRUE(player.waiting());
    EXPECT_FALSE(source().isPlaying());
    audio = engine::AudioSystem::OpenSilent();
    player.Update();
    EXPECT_FALSE(player.waiting());
    EXPECT_TRUE(source().isPlaying());
    EXPECT_EQ(source().clip()->name(), "BGM_02");
    EXPECT_FLOAT_EQ(source().volume(), 0.5f);
    EXPECT_EQ(audio->backend().ActiveCount(), 1);
  }
}

}  // namespace
