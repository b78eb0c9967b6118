/*
 * Checks how the effect player hands out its eight channels. Most allocation rules are written as
 * data: small builder functions make steps, a case strings them together, and one parameterised
 * test replays them against a fresh player, comparing the channel each Play returns and the number
 * of voices left at the end. Separate tests cover volume, mute, stopping and pitch, which need a
 * look at the sources themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SoundTestFixture.h"
#include "game/core/sound/SoundManager.h"

namespace {

using game::SE;

// One step of a scenario on the effect player, with the channel Play must answer.
struct Step {
  // The operation decides which of the fields below are read; the builders fill the rest with
  // neutral values.
  enum Op { Play, PlayLoop, Advance, Stop, StopBySE } op;
  SE sound = SE::Ok;
  float seconds = 0.0f;  // Advance: how long; Stop: the channel
  int expect = 0;        // Play, PlayLoop: the channel returned
};

Step Play(SE sound, int expect) {
  return {Step::Play, sound, 0.0f, expect};
}
Step Loop(SE sound, int expect) {
  return {Step::PlayLoop, sound, 0.0f, expect};
}
Step Wait(float seconds) {
  return {Step::Advance, SE::Ok, seconds, 0};
}
// The channel travels in the seconds field and is cast back when the step runs. Small whole
// numbers, including −1, survive the trip through float exactly.
Step StopChannel(int channel) {
  return {Step::Stop, SE::Ok, static_cast<float>(channel), 0};
}
Step StopSound(SE sound) {
  return {Step::StopBySE, sound, 0.0f, 0};
}

// The name becomes the test's name, so it must be unique and free of spaces and punctuation.
struct AllocationCase {
  std::string name;
  std::vector<Step> steps;
  int soundingAtEnd;  // voices the backend is playing after the last step
};

// Fills every channel and expects 0 to 7 in order, the starting point for cases about a full
// player.
std::vector<Step> EightOks() {
  std::vector<Step> steps;
  for (int i = 0; i < 8; ++i) steps.push_back(Play(SE::Ok, i));
  return steps;
}

// Takes the list by value, so the caller's steps are extended as a copy.
std::vector<Step> Then(std::vector<Step> steps, std::initializer_list<Step> more) {
  steps.insert(steps.end(), more);
  return steps;
}

// The Ok chime lasts half a second, Cancel a fifth of one; the engine loops.
const AllocationCase kCases[] = {
    {"ChannelsFillInOrderAndTheNinthIsDropped", Then(EightOks(), {Play(SE::Cancel, -1)}), 8},
    {"AFinishedChannelIsTakenFirst", Then(EightOks(), {Wait(0.6f), Play(SE::Cancel, 0), Play(SE::Slide, 1)}),
     2},
    {"TheSameOneShotTwiceSoundsTwice", {Play(SE::Ok, 0), Play(SE::Ok, 1)}, 2},
    {"ALoopAskedTwiceKeepsItsChannel", {Loop(SE::Engine, 0), Loop(SE::Engine, 0), Play(SE::Ok, 1)}, 2},
    {"ALoopIsNotDoubledWhenAnEarlierChannelFreesUp",
     {Play(SE::Cancel, 0), Play(SE::Ok, 1), Loop(SE::Engine, 2), Wait(0.3f), Loop(SE::Engine, 2)},
     2},
    {"ARunningLoopIsFoundEvenWithEveryChannelBusy",
     Then({Loop(SE::Engine, 0)},
          {Play(SE::Ok, 1), Play(SE::Ok, 2), Play(SE::Ok, 3), Play(SE::Ok, 4), Play(SE::Ok, 5),
           Play(SE::Ok, 6), Play(SE::Ok, 7), Play(SE::Ok, -1), Loop(SE::Engine, 0)}),
     8},
    {"AStoppedLoopStartsAfresh",
     {Loop(SE::Engine, 0), StopSound(SE::Engine), Play(SE::Ok, 0), Loop(SE::Engine, 1)},
     2},
    {"AStoppedChannelIsFreeAtOnce",
     {Play(SE::Ok, 0), Play(SE::Ok, 1), Play(SE::Ok, 2), StopChannel(1), Play(SE::Slide, 1)},
     3},
    {"ChannelNumbersOutsideTheEightAreIgnored", {Play(SE::Ok, 0), StopChannel(8), StopChannel(-1)}, 1},
    {"UnknownSoundsAreRefused", {Play(SE::MAX, -1), Play(static_cast<SE>(-1), -1)}, 0},
    {"StopBySoundSkipsAnIdleChannelThatLastPlayedIt",
     // Channel 0 played the engine once and ran out (its clip stays); the loop on channel 1 is the one to
     // stop.
     {Play(SE::Engine, 0), Loop(SE::Engine, 1), Wait(1.1f), StopSound(SE::Engine)},
     0},
};

class SeAllocationTest : public mowrace::test::SoundTestFixture,
                         public ::testing::WithParamInterface<AllocationCase> {};

// Replays one case. In the case where an earlier channel frees up, Cancel takes 0, Ok 1 and the
// engine loop 2; after 0.3 s Cancel has ended, yet asking for the loop again must answer 2, so a
// running loop has to be looked for before a free channel. Ok and the engine still sound, hence 2
// at the end.
TEST_P(SeAllocationTest, Scenario) {
  game::SePlayer& se = MakeSoundManager()->SE();
  int stepNumber = 0;
  for (const Step& step : GetParam().steps) {
    // Counted from 1 and printed on failure, since all steps share the same few lines.
    ++stepNumber;
    switch (step.op) {
      case Step::Play:
        // An expected −1 means the sound was refused, either for want of a channel or because the
        // sound is unknown.
        EXPECT_EQ(se.Play(step.sound, 1.0f, false), step.expect) << "step " << stepNumber;
        break;
      case Step::PlayLoop:
        EXPECT_EQ(se.Play(step.sound, 1.0f, true), step.expect) << "step " << stepNumber;
        break;
      case Step::Advance:
        Advance(step.seconds);
        break;
      case Step::Stop:
        se.Stop(static_cast<int>(step.seconds));
        break;
      case Step::StopBySE:
        se.StopBySEIndex(step.sound);
        break;
    }
  }
  // The returned channels alone would not show a voice that was left running or cut off; the
  // backend's count does.
  EXPECT_EQ(audio->backend().ActiveCount(), GetParam().soundingAtEnd);
}

INSTANTIATE_TEST_SUITE_P(Channels, SeAllocationTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

class SePlayerTest : public mowrace::test::SoundTestFixture {
 protected:
  // The reference points into the manager, so it is good only while that manager lives; these
  // tests never destroy it.
  game::SePlayer& se = MakeSoundManager()->SE();
};

TEST_F(SePlayerTest, VolumeScaleAppliesToSoundsStartedAfterIt) {
  se.SetValume(0.5f);
  const int first = se.Play(SE::Ok, 0.8f, false);
  // 0.8 × 0.5 = 0.4. The scale is applied when a sound starts, so the later change to 1.0 leaves
  // this one alone and gives the next its full 0.8.
  EXPECT_FLOAT_EQ(se.Source(first)->volume(), 0.4f);
  se.SetValume(1.0f);
  EXPECT_FLOAT_EQ(se.Source(first)->volume(), 0.4f) << "a playing sound keeps its volume";
  EXPECT_FLOAT_EQ(se.Source(se.Play(SE::Cancel, 0.8f, false))->volume(), 0.8f);
}

TEST_F(SePlayerTest, MuteSilencesEveryChannelAndSticks) {
  const int playing = se.Play(SE::Engine, 1.0f, true);
  se.SetMute(true);
  for (int i = 0; i < game::SePlayer::SE_MAX; ++i) EXPECT_TRUE(se.Source(i)->mute()) << i;
  // Started while muted: the new sound must take over the mute instead of resetting its channel to
  // audible.
  const int later = se.Play(SE::Ok, 1.0f, false);
  EXPECT_TRUE(se.Source(later)->mute());
  EXPECT_TRUE(se.Source(playing)->isPlaying()) << "muted sounds keep time";
  se.SetMute(false);
  EXPECT_FALSE(se.Source(playing)->mute());
}

TEST_F(SePlayerTest, StopForgetsTheClipAndStopAllClearsEverything) {
  const int a = se.Play(SE::Ok, 1.0f, false);
  se.Play(SE::Engine, 1.0f, true);
  se.Stop(a);
  // A stopped channel drops its clip, unlike one that ran out by itself, which keeps it.
  EXPECT_EQ(se.Source(a)->clip(), nullptr);
  EXPECT_FALSE(se.Source(a)->isPlaying());
  // The engine loop is still sounding at this point, so StopAll has something to end.
  se.StopAll();
  for (int i = 0; i < game::SePlayer::SE_MAX; ++i) {
    EXPECT_FALSE(se.Source(i)->isPlaying());
    EXPECT_EQ(se.Source(i)->clip(), nullptr);
  }
  EXPECT_EQ(audio->backend().ActiveCount(), 0);
}

TEST_F(SePlayerTest, EngineLoopFollowsPitchAndAReusedChannelStartsAtNormalPitch) {
  const int engineChannel = se.Play(SE::Engine, 1.0f, true);
  se.Source(engineChannel)->setPitch(1.8f);
  Advance(0.5f);
  // 0.5 s at pitch 1.8 moves the position by 0.9 s.
  EXPECT_NEAR(se.Source(engineChannel)->time(), 0.9f, 0.01f);
  se.Stop(engineChannel);
  const int next = se.Play(SE::Ok, 1.0f, false);
  // Fatal because the pitch check proves something only on the very channel that had its pitch
  // raised.
  ASSERT_EQ(next, engineChannel);
  EXPECT_EQ(se.Source(next)->pitch(), 1.0f);
}

}  // namespace
