#pragma once

#include <string>

#include "engine/core/SceneManager.h"
#include "engine/core/Sequence.h"

namespace game {

// Adds and removes engine scenes by name. The sequences only wait for the engine's operation; callers
// look for the objects they expect afterwards. Courses ship as plain files on every target this build
// supports, so there is no separate bundle loader.
class SceneLoader {
 public:
  static engine::Sequence LoadAsync(std::string sceneName, engine::LoadSceneMode mode);
  static engine::Sequence LoadAsyncGeneral(std::string sceneName, engine::LoadSceneMode mode);
  static engine::Sequence UnloadAsync(std::string sceneName);
};

}  // namespace game
