#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/KeyCode.h"
#include "game/app/GameRuntime.h"
#include "game/core/BaseScene.h"

namespace engine {
class GameObject;
}
namespace game {
class EmbeddedServices;
class UIView;
}  // namespace game

namespace mowrace::test {

// Stands in for the home scene: it announces Home to the event queue, as the real one does, and
// counts how often it was entered.
class StandInHomeScene : public game::BaseScene {
 public:
  StandInHomeScene() : BaseScene(game::SceneType::Home) {}
  engine::Sequence OnBeforeEnter() override;
  static int entered;
  // Game time at the latest entry.
  static double enteredAt;
};

// A whole game booted headless (or in a window) with a fresh player profile, started on the title as
// the program starts it, with StandInHomeScene registered as home. The game's HTTP server is started
// by the test in-process on loopback, or the channel points wherever the test says.
class TitleHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  enum class Server { Embedded, Closed, Silent };

  explicit TitleHarness(bool windowed = false, int width = 1280, int height = 720);
  ~TitleHarness();

  // `server`: the real server, a port with nobody on it, or a listener that never answers; the
  // channel gives up after `timeout`.
  void UseServer(Server server, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000));
  // Boots the game to the title.
  void Start();

  void Frame();
  void Frames(int n);
  void Seconds(float s);
  // Runs frames until `done`; false when it did not hold within `maxFrames` (frames wait a little real
  // time while a server request is out, so loopback replies can arrive).
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200);

  // A tap at the centre of `object` as laid out now.
  void Tap(engine::GameObject* object);
  void Type(const std::string& utf8);
  // A key pressed and let go on the keyboard, then one frame.
  void Key(engine::KeyCode key);

  game::UIView* View(const char* name) const;
  template <typename T>
  T* View(const char* name) const {
    return dynamic_cast<T*>(View(name));
  }
  game::GameRuntime& runtime() { return *runtime_; }

 private:
  std::filesystem::path profile_;
  std::filesystem::path serverDir_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
  std::unique_ptr<game::EmbeddedServices> server_;
  int silentSocket_ = -1;
};

}  // namespace mowrace::test
