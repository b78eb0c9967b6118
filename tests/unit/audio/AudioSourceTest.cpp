/*
 * Drives an AudioSource through the silent backend, where time moves as the test calls
 * Engine::Frame, so positions can be checked without a sound device. A test gives the source a
 * clip, plays it, advances in fixed frames, then reads the source's state and the backend's count
 * of active voices. The later tests also replace the audio system while sources and listeners stay
 * alive.
 */
#include <gtest/gtest.h>

#include "AudioTestClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Engine.h"

namespace {

using engine::AudioSource;
using mowrace::test::ToneClip;

// The waits below are whole multiples of this frame, so a test lands on the time it names: 0.25 s
// is five frames.
constexpr float kFrame = 0.05f;

class AudioSourceTest : public ::testing::Test {
 protected:
  // The small margin absorbs float rounding in the running sum; without it a sum just short of the
  // target could run one frame too many.
  void Advance(float seconds) {
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
  }
  AudioSource* NewSource() { return engine::GameObject::Create("speaker")->AddComponent<AudioSource>(); }
  // The cast holds because the fixture opens its systems with OpenSilent. It goes through audio on
  // every call, so it follows a replaced system.
  engine::NullAudioBackend& backend() { return static_cast<engine::NullAudioBackend&>(audio->backend()); }

  // Members are built in this order and destroyed in reverse: the engine comes up before the
  // system and the source, and goes down last.
  engine::Engine engine;
  std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::OpenSilent();
  AudioSource* source = NewSource();
};

TEST_F(AudioSourceTest, OneShotPlaysForItsLengthThenStops) {
  source->setClip(ToneClip("beep", 0.5f));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  Advance(0.25f);
  EXPECT_NEAR(source->time(), 0.25f, 1e-3f);
  EXPECT_TRUE(source->isPlaying());
  Advance(0.3f);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(backend().ActiveCount(), 0) << "a finished sound gives its channel back";
}

TEST_F(AudioSourceTest, LoopWrapsAndPitchChangesSpeed) {
  source->setClip(ToneClip("drone", 0.5f));
  source->setLoop(true);
  source->Play();
  // 1.2 s over a 0.5 s clip is two full passes plus 0.2 s. At double pitch the next 0.1 s adds
  // 0.2, giving 0.4.
  Advance(1.2f);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
  source->setPitch(2.0f);
  Advance(0.1f);
  EXPECT_NEAR(source->time(), 0.4f, 1e-3f);
  // Turning the loop off lets the sound run out at the end of the current pass.
  source->setLoop(false);
  // Another 0.1 s at double pitch would reach 0.6, past the 0.5 s end.
  Advance(0.1f);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsThePlaceAndStopRewinds) {
  source->setClip(ToneClip("tune", 2.0f));
  source->Play();
  Advance(0.5f);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  // Time spent paused must not count: the place stays at 0.5 and resumes from there to 1.0.
  Advance(1.0f);
  EXPECT_NEAR(source->time(), 0.5f, 1e-3f);
  source->UnPause();
  Advance(0.5f);
  EXPECT_NEAR(source->time(), 1.0f, 1e-3f);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  source->setTime(1.5f);
  source->Play();
  Advance(0.25f);
  EXPECT_NEAR(source->time(), 1.75f, 1e-3f) << "a start position set while stopped is where Play begins";
}

TEST_F(AudioSourceTest, OneShotsLayerOverTheMainSound) {
  source->setClip(ToneClip("music", 2.0f));
  source->Play();
  const int mainChannel = source->channel();
  source->PlayOneShot(ToneClip("blip", 0.1f));
  source->PlayOneShot(ToneClip("blip", 0.1f));
  // The main sound and two blips hold a channel apiece. After 0.2 s both 0.1 s blips have ended,
  // and Stop ends what is left.
  EXPECT_EQ(backend().ActiveCount(), 3);
  EXPECT_EQ(source->channel(), mainChannel);
  Advance(0.2f);
  EXPECT_EQ(backend().ActiveCount(), 1);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_EQ(backend().ActiveCount(), 0);
}

TEST_F(AudioSourceTest, DisablingOrDestroyingSilencesTheSource) {
  source->setClip(ToneClip("a", 5.0f));
  source->Play();
  source->setEnabled(false);
  EXPECT_EQ(backend().ActiveCount(), 0);
  source->setEnabled(true);
  // Play is called again so that the destruction below has a sounding voice to silence.
  source->Play();
  engine::Destroy(source->gameObject());
  engine.Frame(kFrame);
  EXPECT_EQ(backend().ActiveCount(), 0);
}

TEST_F(AudioSourceTest, BusyChannelsRefuseTheSoundInsteadOfFailingLater) {
  std::vector<AudioSource*> sources;
  // One more source than there are channels, with no frame run in between, so no channel can free
  // up. The fixture's own source never plays and takes none.
  for (int i = 0; i < backend().channelCount() + 1; ++i) {
    sources.push_back(NewSource());
    sources.back()->setClip(ToneClip("x", 1.0f));
    sources.back()->Play();
  }
  EXPECT_TRUE(sources.front()->isPlaying());
  EXPECT_FALSE(sources.back()->isPlaying());
  EXPECT_EQ(sources.back()->channel(), -1);
}

TEST_F(AudioSourceTest, ASourceOutlivingItsAudioSystemIsSilentNotDangling) {
  source->setClip(ToneClip("a", 5.0f));
  source->Play();
  audio.reset();
  EXPECT_FALSE(source->isPlaying());
  // Play and Stop must be harmless with no system present, and this Play must not come to life
  // once a new system opens.
  source->Play();
  source->Stop();
  audio = engine::AudioSystem::OpenSilent();
  EXPECT_FALSE(source->isPlaying()) << "a new system does not inherit the old one's voices";
}

TEST_F(AudioSourceTest, HeardOnlyWhileAListenerIsEnabled) {
  EXPECT_EQ(backend().masterGain(), 0.0f);
  auto* listener = engine::GameObject::Create("Main Camera")->AddComponent<engine::AudioListener>();
  EXPECT_EQ(backend().masterGain(), 1.0f);
  engine::AudioListener::setVolume(0.25f);
  EXPECT_EQ(backend().masterGain(), 0.25f);
  listener->setEnabled(false);
  EXPECT_EQ(backend().masterGain(), 0.0f);
  listener->setEnabled(true);
  EXPECT_EQ(backend().masterGain(), 0.25f);
  // A system made after the camera is up still hears through its listener.
  audio = engine::AudioSystem::OpenSilent();
  // The assignment creates the new system before the old one is destroyed, so the old one's
  // teardown must not cut the new one off. The gain is back at 1 rather than the 0.25 set earlier.
  EXPECT_EQ(backend().masterGain(), 1.0f);
  listener->setEnabled(false);
  EXPECT_EQ(backend().masterGain(), 0.0f);
}

}  // namespace
