#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "game/core/sound/CreateSoundManager.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

// A live engine with silent audio and a private preference store, ready for the game's sound.
class SoundTestFixture : public ::testing::Test {
 protected:
  SoundTestFixture() : prefsDir_(MakeTempDir("audio-prefs")) { platform::PlayerPrefs::Open(prefsDir_); }
  ~SoundTestFixture() override {
    platform::PlayerPrefs::Close();
    std::filesystem::remove_all(prefsDir_);
  }

  void Advance(float seconds) {
    constexpr float kFrame = 0.02f;
    for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) engine.Frame(kFrame);
  }
  game::SoundManager* MakeSoundManager() {
    return game::CreateSoundManager(nullptr, game::MusicLoading::OnFirstPlay);
  }

  std::filesystem::path prefsDir_;
  engine::Engine engine;
  std::unique_ptr<engine::AudioSystem> audio = engine::AudioSystem::OpenSilent();
};

}  // namespace mowrace::test
