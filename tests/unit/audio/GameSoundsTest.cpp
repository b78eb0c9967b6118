/*
 * Renders the game's effects and music and checks the samples themselves, without playing them.
 * Effects and songs are turned into sample buffers, Measure reduces these to a few level and shape
 * figures, and the tests compare those with limits. Written scores are also checked as text before
 * rendering, since a miscounted part would still render. The remaining tests cover repeatable
 * output, clip order and WAV storage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include "PcmChecks.h"
#include "game/core/sound/GameMusic.h"
#include "game/core/sound/GameSoundEffects.h"
#include "game/core/sound/SongRenderer.h"
#include "tests/support/TestPaths.h"

namespace {

using game::BGM;
using game::GameMusic;
using game::GameSoundEffects;
using game::SE;
using game::SongRenderer;
using mowrace::test::Measure;

// One effect with the range its length must fall in. The name becomes part of the test's name, so
// it must be unique and made of letters and digits.
struct EffectCase {
  const char* name;
  SE sound;
  float minSeconds;
  float maxSeconds;
};

class SoundEffectTest : public ::testing::TestWithParam<EffectCase> {};

// A button sound is short, clearly audible, below full scale, centred, and starts and ends on silence
// (a sound that begins or stops mid-wave clicks).
TEST_P(SoundEffectTest, ShortCleanAndAudible) {
  const EffectCase& c = GetParam();
  const auto buffer = GameSoundEffects::Render(c.sound);
  const float seconds = static_cast<float>(buffer.frames()) / static_cast<float>(buffer.sampleRate());
  EXPECT_GE(seconds, c.minSeconds);
  EXPECT_LE(seconds, c.maxSeconds);
  const auto stats = Measure(buffer);
  // The peak must lie between 0.3 and 0.95, which leaves headroom below clipping. RMS is checked
  // as well, because a single loud click could satisfy the peak alone.
  EXPECT_LT(stats.peak, 0.95f);
  EXPECT_GT(stats.peak, 0.3f);
  EXPECT_GT(stats.rms, 0.03f);  // about −30 dBFS: quieter would vanish under the music
  EXPECT_LT(stats.worstDc, 0.005f);
  EXPECT_LT(stats.firstAbs, 0.01f);
  EXPECT_LT(stats.lastAbs, 0.001f);
}

INSTANTIATE_TEST_SUITE_P(Effects, SoundEffectTest,
                         ::testing::Values(EffectCase{"Ok", SE::Ok, 0.2f, 0.8f},
                                           EffectCase{"Cancel", SE::Cancel, 0.1f, 0.5f},
                                           EffectCase{"Slide", SE::Slide, 0.15f, 0.6f},
                                           EffectCase{"Inactive", SE::Inactive, 0.08f, 0.4f},
                                           EffectCase{"Thud", SE::Thud, 0.15f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Checks that hold for anything played in a loop: level, centre, and a loop point no rougher than the
// sound itself (a seam shows up as a jump far larger than anything inside the loop).
void ExpectSeamlessLoop(const engine::synth::SampleBuffer& buffer) {
  const auto stats = Measure(buffer);
  EXPECT_LT(stats.peak, 0.95f);
  EXPECT_GT(stats.rms, 0.05f);
  EXPECT_LT(stats.worstDc, 0.002f);
  // The jump from last frame to first is held to the 99.9th percentile of the steps inside the
  // sound. A fixed limit would not suit both smooth and noisy material.
  EXPECT_LE(stats.seamStep, stats.typicalStep) << "loop point jumps by " << stats.seamStep;
}

TEST(EngineLoopTest, WholeFiringStrokesLoopingSeamlessly) {
  const auto buffer = GameSoundEffects::Render(SE::Engine);
  // A stroke is rounded to whole frames first and then multiplied, so every stroke in the loop has
  // the same length. Rounding the total instead could differ by some frames.
  const long stroke = std::lround(GameSoundEffects::kSampleRate / GameSoundEffects::kEngineFiringRate);
  EXPECT_EQ(buffer.frames(), stroke * GameSoundEffects::kEngineFiringsPerLoop);
  ExpectSeamlessLoop(buffer);
}

class MusicTest : public ::testing::TestWithParam<BGM> {};

TEST_P(MusicTest, ScoreFillsEveryBar) {
  const game::Song song = GameMusic::Score(GetParam());
  // One chord per bar. This is fatal because the step counts below are judged against the same
  // number of bars.
  ASSERT_EQ(static_cast<int>(song.chords.size()), song.bars);
  // A slip in a hand-written part shifts everything after it against the chords and drums.
  for (const std::string* part : {&song.melody, &song.counter}) {
    // A part may be left empty; one that is written must fill the whole song.
    if (part->empty()) continue;
    std::string text = *part;
    // Bar lines are only a reading aid in the score and take no time.
    std::replace(text.begin(), text.end(), '|', ' ');
    std::stringstream in(text);
    float steps = 0.0f;
    for (std::string token; in >> token;) {
      const auto colon = token.find(':');
      // Without a colon, find gives npos and substr returns the whole token. "r" is a rest, which
      // has no pitch to check but still takes up time.
      const std::string note = token.substr(0, colon);
      if (note != "r") {
        EXPECT_GE(game::NoteNumber(note), 0) << "not a note: " << token;
      }
      // A bare token lasts one step and a suffix gives another length: three tokens with ":2",
      // none and ":0.5" add up to 3.5.
      steps += colon == std::string::npos ? 1.0f : std::stof(token.substr(colon + 1));
    }
    // A bar holds eight steps, so 16 bars need 128. Exact comparison works for whole and
    // binary-fraction lengths; thirds might not sum exactly.
    EXPECT_EQ(steps, static_cast<float>(song.bars * 8)) << song.name;
  }
}

TEST_P(MusicTest, LoopOfTwentyToFortySecondsWithoutSeam) {
  const game::Song song = GameMusic::Score(GetParam());
  const auto buffer = SongRenderer::Render(song);
  const float seconds = static_cast<float>(buffer.frames()) / static_cast<float>(buffer.sampleRate());
  EXPECT_GE(seconds, 20.0f);
  EXPECT_LE(seconds, 40.0f);
  EXPECT_EQ(buffer.channels(), 2);
  ExpectSeamlessLoop(buffer);
  // The band is on all the way through: no second of the loop falls silent.
  const long second = buffer.sampleRate();
  // Steps through whole seconds of channel 0. A loop of 25.4 s gives 25 windows, and the remaining
  // 0.4 s is not measured on its own.
  for (long start = 0; start + second <= buffer.frames(); start += second) {
    double sum = 0.0;
    for (long i = start; i < start + second; ++i)
      sum += static_cast<double>(buffer.at(i, 0)) * buffer.at(i, 0);
    // RMS per window, since a silent gap would barely move the RMS of the whole loop.
    EXPECT_GT(std::sqrt(sum / static_cast<double>(second)), 0.03)
        << song.name << " at " << start / second << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Tracks, MusicTest, ::testing::Values(BGM::BGM_01, BGM::BGM_02, BGM::BGM_03),
                         [](const auto& info) {
                           // Enumerators count from 0 and track names from 1, so value 0 becomes
                           // BGM_01.
                           return "BGM_0" + std::to_string(static_cast<int>(info.param) + 1);
                         });

TEST(GameSoundsTest, GeneratedTheSameOnEveryRun) {
  // Any noise in a sound must therefore come from a fixed seed, not from the clock or shared state
  // left by an earlier render.
  EXPECT_EQ(GameSoundEffects::Render(SE::Slide).ToPcm16(), GameSoundEffects::Render(SE::Slide).ToPcm16());
  const game::Song song = GameMusic::Score(BGM::BGM_02);
  EXPECT_EQ(SongRenderer::RenderPcm(song), SongRenderer::RenderPcm(song));
}

TEST(GameSoundsTest, ClipsAreNamedInTheirEnumerationOrder) {
  const auto effects = GameSoundEffects::Clips();
  // Players index these lists by enumerator, so a missing or swapped clip would play the wrong
  // sound. The size check is fatal because the lines below index into the list.
  ASSERT_EQ(effects.size(), static_cast<std::size_t>(SE::MAX));
  EXPECT_EQ(effects[static_cast<int>(SE::Ok)]->name(), "Ok");
  EXPECT_EQ(effects[static_cast<int>(SE::Cancel)]->name(), "Cancel");
  EXPECT_EQ(effects[static_cast<int>(SE::Engine)]->name(), "Engine");
  EXPECT_EQ(effects[static_cast<int>(SE::Slide)]->name(), "Slide");
  EXPECT_EQ(effects[static_cast<int>(SE::Inactive)]->name(), "Inactive");
  const auto music = GameMusic::Clips();
  ASSERT_EQ(music.size(), static_cast<std::size_t>(BGM::MAX));
  for (std::size_t i = 0; i < music.size(); ++i) {
    EXPECT_EQ(music[i]->name(), "BGM_0" + std::to_string(i + 1));
    // Reading the size and name must not trigger the synthesis.
    EXPECT_FALSE(music[i]->loaded()) << "music is only synthesised when first needed";
  }
}

TEST(GameSoundsTest, WavRoundTripKeepsEverySample) {
  const auto dir = mowrace::test::MakeTempDir("audio-wav");
  for (const auto& clip : GameSoundEffects::Clips()) {
    const auto file = dir / (clip->name() + ".wav");
    ASSERT_TRUE(clip->SaveWav(file));
    const auto back = engine::AudioClip::LoadWav(file);
    ASSERT_NE(back, nullptr) << clip->name();
    EXPECT_EQ(back->frequency(), clip->frequency());
    EXPECT_EQ(back->channels(), clip->channels());
    // The four-iterator form also fails when the lengths differ, so a truncated file cannot pass.
    EXPECT_TRUE(std::equal(back->pcm().begin(), back->pcm().end(), clip->pcm().begin(), clip->pcm().end()))
        << clip->name();
  }
  std::filesystem::remove_all(dir);
}

TEST(GameSoundsTest, UnreadableWavIsNothingNotACrash) {
  // The magic is right but the data stops after 7 bytes, short of the 12-byte RIFF header, so a
  // loader that trusts the magic would read past the end.
  const std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 1, 2, 3};
  EXPECT_EQ(engine::AudioClip::LoadWav(junk, "junk"), nullptr);
}

}  // namespace
