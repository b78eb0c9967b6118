#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/SqliteStorage.h"
#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"

namespace backend {
class EmbeddedServer;
}
namespace engine {
class GameObject;
}
namespace game {
class PopupView;
class RankingView;
struct CourseData;
}  // namespace game

namespace mowrace::test {

// The whole game booted headless with a fresh player, talking to the game's real HTTP server on
// loopback whose storage the test seeds directly.
class RankingWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit RankingWorld(bool windowed = false, int width = 1280, int height = 720);
  ~RankingWorld();

  backend::SqliteStorage& storage() { return *storage_; }
  game::GameRuntime& runtime() { return *runtime_; }

  // `count` runs on `track` ("0001"), the i-th (from 0) timed 60 s + 10 ms × i, by new players named
  // "Racer<i>"; returns the user id of the course's fastest run.
  int64_t SeedRuns(const std::string& track, int count, int firstNameNumber = 0);

  void Frame();
  // Frames (with a short real pause each, for the server's threads) until `done`; false after 60 s.
  bool Until(const std::function<bool()>& done);
  // A pointer press and release at the middle of `object`, then one frame.
  void Tap(engine::GameObject* object);
  // Waits out the buttons' re-press lock (one second).
  void WaitButtonLock();

  const game::CourseData& Course(int courseId) const;
  // Opens the ranking of `courseId` as the course panel does and waits for its first page.
  game::RankingView* OpenRanking(int courseId, bool afterRace = false);
  bool WaitPage(game::RankingView* view);
  game::PopupView* Popup() const;
  // Stops the game's server, so that every later request fails as with no network.
  void StopServer();

 private:
  std::filesystem::path profile_;
  std::filesystem::path serverDir_;
  std::shared_ptr<backend::SqliteStorage> storage_;
  std::unique_ptr<backend::EmbeddedServer> server_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

}  // namespace mowrace::test
