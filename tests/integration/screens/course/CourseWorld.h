#pragma once

#include <filesystem>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "game/app/GameRuntime.h"

namespace engine {
class GameObject;
}

namespace game {
class CourseScene;
class CourseView;
class IndicatorView;
class SelectView;
}  // namespace game

namespace mowrace::test {

// A whole game with a fresh player, booted straight onto the course selection as the garage would open
// it. Preferences may be written between construction and Boot; taps and flicks go through the input
// queue as a player's mouse would.
class CourseWorld {
 public:
  static constexpr float kFrame = 1.0f / 60.0f;

  struct Options {
    bool windowed = false;
    int width = 1280;
    int height = 720;
    // Asset files put in place of (or beside) the shipped ones, by path under the asset root
    // ("UI/Views/rankingView.json"); an empty text leaves that file out altogether.
    std::map<std::string, std::string> files;
  };

  CourseWorld();
  explicit CourseWorld(Options options);
  ~CourseWorld();

  // Boots and waits until the course scene is entered and its fade is over.
  void Boot();

  void Frame(int count = 1);
  // Runs frames until `done` holds; false when it did not within `maxFrames`.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  // Until no scene change runs and the current scene is a course scene.
  bool WaitForCourseScene(int maxFrames = 600);

  // Presses and lets go over the middle of `object`.
  void Tap(engine::GameObject* object);
  // A mouse drag across the window, `from` and `to` in fractions of the window (origin top left).
  void Flick(glm::vec2 from, glm::vec2 to);

  std::shared_ptr<game::CourseScene> scene() const;
  game::CourseView* view() const;
  game::SelectView* select() const;
  game::IndicatorView* indicator() const;
  // The course id on the card.
  int shownCourseId() const;

  game::GameRuntime& runtime() { return *runtime_; }

 private:
  glm::vec2 ToInput(glm::vec2 windowPixelsFromTop) const;

  std::filesystem::path profile_;
  std::filesystem::path assets_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<game::GameRuntime> runtime_;
};

}  // namespace mowrace::test
