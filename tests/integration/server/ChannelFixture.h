/*
 * Gives channel tests a running engine, a Communication component in its base scene and a
 * preference store in a temporary directory. A test calls Configure, sends requests through
 * channel_ and then runs frames, since replies are delivered only while frames run.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/server/Communication.h"
#include "platform/prefs/PlayerPrefs.h"
#include "tests/support/TestPaths.h"

namespace mowrace::test {

// A running engine with the channel in its base scene and a fresh preference store.
class ChannelFixture : public ::testing::Test {
 protected:
  // The store is opened first, so it is in place when the component is added.
  void SetUp() override {
    platform::PlayerPrefs::Open(MakeTempDir("server-prefs"));
    channelObject_ = engine::GameObject::Create("Communication", nullptr, &engine_.baseScene());
    channel_ = channelObject_->AddComponent<game::Communication>();
  }

  void TearDown() override { platform::PlayerPrefs::Close(); }

  void Configure(const std::string& url,
                 std::chrono::milliseconds timeout = platform::ServerSettings::kDefaultTimeout,
                 const std::string& key = std::string(platform::ServerSettings::kDefaultApiKey)) {
    platform::ServerSettings settings;
    settings.serverUrl = url;
    settings.apiKey = key;
    settings.timeout = timeout;
    channel_->Configure(settings);
  }

  void Frame() {
    // The engine is told 1/60 second per frame whatever the real time, while the sleep gives
    // network traffic a real millisecond to move on.
    engine_.Frame(1.0f / 60.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }

  // Runs frames until `done` holds. The cap only keeps a broken build from hanging the suite.
  bool FramesUntil(const std::function<bool()>& done, std::chrono::seconds cap = std::chrono::seconds(30)) {
    const auto giveUp = std::chrono::steady_clock::now() + cap;
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      Frame();
    }
    return true;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  engine::Engine engine_;
  // This pointer and channel_ are only borrowed from the scene and must not be used once the
  // object is destroyed.
  engine::GameObject* channelObject_ = nullptr;
  game::Communication* channel_ = nullptr;
};

}  // namespace mowrace::test
