#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"
#include "platform/settings/ServiceSettings.h"
#include "tests/integration/services/ServicesWorld.h"

namespace engine {
class GameObject;
}

namespace game {
struct CourseData;
class PopupView;
class ResultView;
}  // namespace game

namespace mowrace::test {

// The whole game booted headless (or in a window for screenshots) on a fresh profile, resting on a
// race-kind scene of its own, with the local ad clip of `settings` and a fake browser and clipboard.
// The result screen is opened on it as the race opens it.
class ResultWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  // `profile`: an existing player's directory, kept afterwards; empty: a fresh one, removed afterwards.
  // `width` × `height`: the window's size when windowed.
  explicit ResultWorld(const platform::ServiceSettings& settings, bool windowed = false,
                       std::filesystem::path profile = {}, int width = 1280, int height = 720);
  ~ResultWorld();

  static platform::ServiceSettings Ads(bool on);
  static const game::CourseData& Course(int courseId);

  // What the race stores before it opens the result of `courseId` run in `seconds`: the time texts, a
  // new best, the cleared missions (paid) and the reward owed.
  static void StoreRace(int courseId, float seconds);

  game::ResultView* OpenResult(const game::CourseData& course, std::function<void()> onClose);

  void Frame(int count = 1);
  void FrameSeconds(float seconds);
  // Frames until `done` holds, at most `seconds` of game time.
  bool RunUntil(const std::function<bool()>& done, float seconds);
  // A tap at the centre of `object` as laid out now, through the game's input queue.
  void Tap(engine::GameObject* object);

  game::PopupView* Popup() const;
  engine::GameObject* AdCloseButton() const;
  game::GameRuntime& runtime() { return *runtime_; }
  const std::filesystem::path& profile() const { return profile_; }

  std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
  std::shared_ptr<FakeClipboard> clipboard = std::make_shared<FakeClipboard>();

 private:
  std::filesystem::path profile_;
  bool ownProfile_ = true;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

}  // namespace mowrace::test
