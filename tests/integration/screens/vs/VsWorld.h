#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"

namespace backend {
class EmbeddedServer;
class SqliteStorage;
}  // namespace backend

namespace room {
class RoomServer;
}

namespace game {
class VSRoomScene;
}

namespace mowrace::test {

// A whole game with a fresh player, our room service and our HTTP server both on loopback and started
// here, the game pointed at them; booted headless (or in a window for the screenshots) into the VS
// room scene as the home's VS button enters it.
class VsWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit VsWorld(bool windowed = false, int width = 1280, int height = 720);
  ~VsWorld();

  // `before` runs after the data is loaded, before the change to the room scene (coins, ids, language).
  void Boot(const std::function<void()>& before = {});

  void Frame() { runtime_->Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Frames (each also giving the network a moment of real time) until `done`; false after `seconds`.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0);

  std::shared_ptr<game::VSRoomScene> scene() const;
  game::GameRuntime& runtime() { return *runtime_; }
  room::RoomServer& room() { return *room_; }
  backend::SqliteStorage& storage() { return *storage_; }
  std::uint16_t roomPort() const { return roomPort_; }
  std::string serverUrl() const;
  std::string apiKey() const { return apiKey_; }

 private:
  std::filesystem::path profile_;
  std::filesystem::path serverDir_;
  std::shared_ptr<backend::SqliteStorage> storage_;
  std::unique_ptr<backend::EmbeddedServer> http_;
  std::unique_ptr<room::RoomServer> room_;
  std::uint16_t roomPort_ = 0;
  std::string apiKey_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

}  // namespace mowrace::test
