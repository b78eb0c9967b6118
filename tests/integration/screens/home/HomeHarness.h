#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"

namespace engine {
class GameObject;
}

namespace game {
class CustomButton;
class GlobalMenuView;
class HomeScene;
}  // namespace game

namespace mowrace::test {

// A whole game booted with a fresh player straight into the home scene, as the title moves on to it;
// headless, or in a window for the screenshots. Pointer events go through the event system as a
// player's touches do.
class HomeHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit HomeHarness(bool windowed = false, int width = 1280, int height = 720);
  ~HomeHarness();

  // `beforeHome` runs after the data is loaded and before the change to home (to queue events, store
  // preferences). Returns once home has been entered and the button lock of the first second is over.
  void Boot(std::function<void()> beforeHome = {});
  // Changes to a fresh home scene and waits until it is entered.
  void EnterHomeAgain();

  void Frame() { runtime_->Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames);

  std::shared_ptr<game::HomeScene> scene() const;
  game::GlobalMenuView* menu() const;
  game::GameRuntime& runtime() { return *runtime_; }

  // A press and release in the middle of `object`'s rectangle, then a few frames.
  void Tap(const engine::GameObject* object);
  // Pointer events of a drag, in window pixels.
  void PointerDown(float x, float y);
  void PointerMove(float x, float y);
  void PointerUp(float x, float y);

 private:
  std::filesystem::path profile_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

}  // namespace mowrace::test
