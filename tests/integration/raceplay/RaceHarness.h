#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"
#include "game/race/RaceData.h"

namespace game {
class LawnMower;
class Main;

class RaceScene;
class ReplayMower;
}  // namespace game

namespace mowrace::test {

// A whole game booted headless (or in a window for the screenshot tests) with a fresh player, and a
// race started through the scene manager as a course screen would start it.
class RaceHarness {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  explicit RaceHarness(bool windowed = false);
  ~RaceHarness();

  // Boots the game and changes to the race of `track`, or of `data` (whose course record may be one the
  // test owns, for a course that is not in the table).
  void Start(const std::string& track);
  void Start(game::RaceData data);

  void Frame() { runtime_->Frame(kFrame); }
  // Runs frames until `done` holds; false when it did not within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // Like RunUntil, with a player in a hurry on the result screen: every question popup is declined (a
  // notice confirmed) and the result is closed once its buttons are alive.
  bool RunThroughResult(const std::function<bool()>& done, int maxFrames);

  std::shared_ptr<game::RaceScene> scene() const;
  game::Main* controller() const;
  game::Main* main() const;
  game::LawnMower* mower() const;
  game::ReplayMower* ghost() const;
  game::GameRuntime& runtime() { return *runtime_; }
  const std::filesystem::path& profile() const { return profile_; }

  // The race of `track` with its course raced as a ghost course (recorder and ghost switched on), under
  // the scene name `sceneName`: the same field, its table record copied for the test.
  static game::RaceData GhostCourseRace(const std::string& track, const std::string& sceneName);

  // Makes the course text `text` loadable as the scene `name`.
  static void RegisterCourse(const std::string& name, const std::string& text);

  // Lets the course's autopilot drive the mower from now on (it uses the mower's input calls).
  void EngageAutopilot();
  // Before the mower goes away (a retry, leaving the race).
  void DisengageAutopilot();

 private:
  struct Pilot;
  std::filesystem::path profile_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
  std::unique_ptr<Pilot> pilot_;
};

}  // namespace mowrace::test
