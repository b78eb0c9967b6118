#pragma once

namespace game {

// Which controller a scene is; each value is its own bit, stored as an int.
enum class SceneType : int {
  Title = 1,
  Home = 2,
  Course = 4,
  Race = 8,
  VSRoom = 16,
  Watch = 32,
};

}  // namespace game
