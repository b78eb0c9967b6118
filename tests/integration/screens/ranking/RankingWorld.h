#pragma once

#include <atomic>
#include <chrono>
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
  // The server answers each request for ranking page `page` (from 0) only after `delay`, as over a slow
  // network; a negative page answers every page at once again.
  void DelayRankingPage(int64_t page, std::chrono::milliseconds delay);

 private:
  std::filesystem::path profile_;
  std::filesystem::path serverDir_;
  // The real storage, with a pause before the pages the test holds back.
  class SlowPages : public backend::SqliteStorage {
   public:
    using backend::SqliteStorage::SqliteStorage;
    backend::RankingPage Ranking(const std::string& trackId, int64_t page, int64_t askingUserId) override;
    std::atomic<int64_t> slowPage{-1};
    std::atomic<int> delayMs{0};
  };
  std::shared_ptr<SlowPages> storage_;
  std::unique_ptr<backend::EmbeddedServer> server_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

}  // namespace mowrace::test
