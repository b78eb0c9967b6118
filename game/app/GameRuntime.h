#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace engine {
class AudioSystem;
class InputSystem;
class RenderBackend;
class RenderSystem;
class UIRenderer;
class UIRoot;
class Window;
}  // namespace engine

namespace game {

class GameBoot;
class SoundDeviceOpening;

// The services a running game stands on and its base scene "Mower": a window with the GL renderer and
// the device input when windowed, the silent equivalents headless, the sound, the UI root with its
// event system, the request channel, the scene manager, and GameBoot with the start-up steps in their
// fixed order. The program and the tests build the game the same way through this.
class GameRuntime {
 public:
  struct Config {
    bool windowed = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    // Windowed: open at a size that suits the display instead of width × height, or where the player
    // left the window last time.
    bool sizeFromDisplay = false;
    std::optional<engine::WindowPlacement> placement;
    // Sound through the device (a window) or silent (headless, tests). With prepareTitle the device
    // opens on a worker thread and is there a few frames in; the music waits for it.
    bool audioDevice = false;
    // Synthesise the music at start on worker threads, or only when a track is first played.
    bool musicInBackground = false;
    // The start opens on the title: its pictures are painted on worker threads from the very start,
    // while the window opens, and its music is made as soon as the sound is set up, so the title's
    // first frame waits for neither (the music starts when ready with musicInBackground).
    bool prepareTitle = false;
    // Start the game's HTTP server in-process when no server is configured.
    bool embeddedServer = false;
    // Print the frame statistics (frame time, the worst of the last seconds, draw calls) once a second.
    bool statsLog = false;
  };

  // Throws engine::WindowError when a window was asked for and none can be opened.
  GameRuntime(engine::Engine& engine, const Config& config);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  // Registers the game's assets and runs the boot steps before the first frame: data, progress, the
  // scene manager and then `firstScene`.
  void Boot(std::function<void()> firstScene);
  engine::Engine& engine() { return engine_; }
  engine::RenderSystem& render() { return *render_; }
  engine::InputSystem& input() { return *input_; }
  engine::Window* window() { return window_.get(); }
  GameBoot* boot() { return boot_; }
  // Where the server is and whether it runs here, for the report at start; empty when there is none.
  const std::string& serverDescription() const { return serverDescription_; }

  // One frame of `dt` seconds. False once the player closed the window.
  bool Frame(float dt);
  // Writes the last frame as a PNG; false headless.
  bool Screenshot(const std::string& path);

 private:
  struct Services;
  void BuildBaseScene(const Config& config);
  void AddStatsHooks(const Config& config);
  void OpenSoundDeviceInBackground();
  void MakeTitleMusicAhead();

  engine::Engine& engine_;
  std::unique_ptr<engine::Window> window_;
  std::unique_ptr<engine::RenderBackend> backend_;
  std::unique_ptr<engine::RenderSystem> render_;
  std::unique_ptr<engine::InputSystem> input_;
  std::unique_ptr<Services> services_;
  // Null until the sound device has opened when it opens on a worker (a window's start on the title).
  std::unique_ptr<engine::AudioSystem> audio_;
  std::unique_ptr<SoundDeviceOpening> soundDevice_;
  std::unique_ptr<engine::UIRenderer> uiRenderer_;
  GameBoot* boot_ = nullptr;
  engine::UIRoot* root_ = nullptr;
  std::string serverDescription_;
};

}  // namespace game
