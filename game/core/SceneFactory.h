#pragma once

#include <functional>
#include <memory>

#include "game/core/BaseScene.h"
#include "game/core/SceneType.h"

namespace game {

// Makes a fresh controller for a scene kind. The screens register theirs at start, so code on a lower
// floor (the race going back to the course list, an event going home) can move on without including
// the screens. A kind nobody registered gives null; callers say so and stay where they are.
class SceneFactory {
 public:
  using Maker = std::function<std::shared_ptr<BaseScene>()>;

  static void Register(SceneType type, Maker maker);
  static std::shared_ptr<BaseScene> Create(SceneType type);
  static bool Has(SceneType type);
  // Forgets every maker (tests that build the game more than once).
  static void Clear();
};

}  // namespace game
