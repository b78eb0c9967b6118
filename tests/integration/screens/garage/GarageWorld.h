#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "game/app/GameRuntime.h"

namespace engine {
class GameObject;
}

namespace game {
class LawnMower;
class PopupView;
class UIView;
}  // namespace game

namespace mowrace::test {

// The whole game booted headless (or in a window for screenshots) with a fresh player, the embedded
// game server when asked for, a local ad clip of one second, and a stand-in "modelView" that can hold a
// garage mower the way the home screen's model view does. Screens are opened by name and driven with
// the pointer events a player makes.
class GarageWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr float kClipSeconds = 1.0f;

  struct Options {
    bool windowed = false;
    bool embeddedServer = false;
    // false: every video fails to load, as with no network.
    bool adsAvailable = true;
    int coins = 100;
    int width = 1280;
    int height = 720;
    // The stand-in "modelView" in place of the home screen's own (false: the real one, for the real home).
    bool standInModelView = true;
  };

  explicit GarageWorld(const Options& options);
  ~GarageWorld();

  void Frame(int count = 1);
  void FrameSeconds(float seconds);
  // A tap at the centre of `object` as laid out now, then one frame.
  void Tap(engine::GameObject* object);
  void Tap(engine::Component* component);
  // A tap at a point of `object` given as fractions of its width and height from its top left.
  void TapAt(engine::GameObject* object, float fx, float fy);
  // A key pressed and let go on the keyboard, then one frame.
  void Key(engine::KeyCode key);

  template <typename T>
  T* Open(const char* viewName);

  // Runs frames until `done` holds, for up to 10 s of real time (server replies come in real time).
  bool FramesUntil(const std::function<bool()>& done);
  // Registers the player with the game server and returns the stored id (embedded server only).
  int Register(const std::string& name);

  // Opens the stand-in model view with a garage mower on it; the mower it holds.
  game::LawnMower* OpenModelViewWithMower();

  game::PopupView* Popup() const;
  // Answers the open popup's yes (or its only OK) or no.
  void AnswerPopup(bool yes);
  // The shown ad clip: watched to its end, or closed early (skipped).
  void WatchClip(bool toTheEnd);

  // Writes the last frame under the build folder; false headless.
  bool Screenshot(const std::string& fileName);

  game::GameRuntime& runtime() { return *runtime_; }
  const std::filesystem::path& profile() const { return profile_; }

 private:
  game::UIView* AddView(const char* viewName);

  std::filesystem::path profile_;
  std::filesystem::path assets_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

template <typename T>
T* GarageWorld::Open(const char* viewName) {
  return dynamic_cast<T*>(AddView(viewName));
}

}  // namespace mowrace::test
