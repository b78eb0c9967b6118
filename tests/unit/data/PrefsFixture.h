#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prefs/PlayerPrefs.h"
#include "platform/prefs/PreferenceStore.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

// A player profile of its own in a fresh temporary directory, opened as the running player's store.
class PrefsFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeTempDir("mowrace-data");
    platform::PlayerPrefs::Open(dir_);
  }

  void TearDown() override {
    platform::PlayerPrefs::Close();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // What a fresh start of the game would read from disk right now.
  platform::PreferenceStore OnDisk() const { return platform::PreferenceStore(dir_); }

  // Closes and reopens the running store, as a restart of the game does.
  void Restart() { platform::PlayerPrefs::Open(dir_); }

  std::filesystem::path dir_;
};

}  // namespace mowrace::test
