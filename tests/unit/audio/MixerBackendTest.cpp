/*
 * Runs the SDL_mixer backend against an open audio device, first directly by voice and then
 * through AudioSystem and AudioSource. Playback runs in real time outside the test's control, so
 * the tests poll for a state instead of advancing frames. The last test makes the device fail to
 * open and checks the silent fallback, where engine frames drive time again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "AudioTestClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Engine.h"

namespace {

using mowrace::test::ToneClip;

// Polls until `done` or a generous ceiling, which only guards against a hang: the dummy driver plays in
// real time but a loaded machine may be slow to schedule it.
template <typename F>
bool Eventually(F done) {
  // A steady clock keeps the limit valid if the system time is changed during the wait.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

class MixerBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // A fatal failure here keeps the test body from running, so the tests can use mixer without a
    // null check.
    mixer = engine::MixerAudioBackend::Open({}, &error);
    ASSERT_NE(mixer, nullptr) << "SDL_AUDIODRIVER="
                              << (std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "")
                              << ": " << error;
  }
  std::unique_ptr<engine::MixerAudioBackend> mixer;
};

TEST_F(MixerBackendTest, PlaysAGeneratedClipToTheEndAndFreesItsChannel) {
  const auto clip = ToneClip("tone", 0.3f, 22050);
  const engine::VoiceId voice = mixer->Start(clip, {}, 0.0);
  // Voice 0 means the sound was refused.
  ASSERT_NE(voice, 0u);
  EXPECT_EQ(mixer->ChannelOf(voice), 0);
  // The position has to be seen while the 0.3 s clip still runs; polling every 10 ms leaves many
  // chances between 0.05 and the end.
  EXPECT_TRUE(Eventually([&] { return mixer->Position(voice) > 0.05; })) << "the device never pulled audio";
  EXPECT_TRUE(Eventually([&] { return !mixer->IsActive(voice); }));
  EXPECT_EQ(mixer->ChannelOf(voice), -1);
  EXPECT_EQ(mixer->ActiveCount(), 0);
}

TEST_F(MixerBackendTest, LoopKeepsPlayingUntilStoppedAndPitchSpeedsItUp) {
  const auto clip = ToneClip("loop", 0.1f, 22050);
  engine::VoiceParams params;
  params.loop = true;
  params.pitch = 2.0f;
  const engine::VoiceId voice = mixer->Start(clip, params, 0.0);
  // Ten passes of a 0.1-second loop at double speed.
  const auto start = std::chrono::steady_clock::now();
  // At double pitch a pass takes 0.05 s, so 500 ms covers ten. Eventually serves here as a plain
  // wait.
  ASSERT_TRUE(
      Eventually([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500); }));
  EXPECT_TRUE(mixer->IsActive(voice));
  // The position is within the current pass, not the total time played, so it stays below the
  // clip's 0.1 s.
  EXPECT_LT(mixer->Position(voice), 0.1);
  mixer->Stop(voice);
  EXPECT_FALSE(mixer->IsActive(voice));
  EXPECT_EQ(mixer->ActiveCount(), 0);
}

TEST_F(MixerBackendTest, EveryChannelCanSoundAtOnce) {
  const auto clip = ToneClip("many", 1.0f, 22050);
  std::vector<engine::VoiceId> voices;
  // The clip lasts a full second so that the first voices are still sounding when the last one
  // starts.
  for (int i = 0; i < mixer->channelCount(); ++i) voices.push_back(mixer->Start(clip, {}, 0.0));
  for (int i = 0; i < mixer->channelCount(); ++i)
    EXPECT_EQ(mixer->ChannelOf(voices[static_cast<std::size_t>(i)]), i);
  EXPECT_EQ(mixer->Start(clip, {}, 0.0), 0u) << "no channel left";
}

TEST(AudioSystemDeviceTest, SourceOnTheRealMixerFinishesItsClip) {
  engine::Engine engine;
  auto audio = engine::AudioSystem::OpenDevice();
  ASSERT_EQ(audio->backend().name(), "sdl_mixer");
  auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->setClip(ToneClip("blip", 0.2f, 44100));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // No engine frame is run here: the end of the clip must be noticed from the device's own
  // progress.
  EXPECT_TRUE(Eventually([&] { return !source->isPlaying(); }));
}

TEST(AudioSystemDeviceTest, WithoutADeviceItFallsBackToSilentAndStillKeepsTime) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  engine::Engine engine;
  auto audio = engine::AudioSystem::OpenDevice();
  // The variable belongs to the whole process, so it is set back as soon as the open attempt is
  // over; later tests in this process need a working driver.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ASSERT_EQ(audio->backend().name(), "null");
  auto* source = engine::GameObject::Create("speaker")->AddComponent<engine::AudioSource>();
  source->setClip(ToneClip("blip", 0.2f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // 15 frames of 0.02 s make 0.3 s, past the end of the 0.2 s clip.
  for (int i = 0; i < 15; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
