#pragma once

#include "engine/core/Sequence.h"
#include "game/core/SceneType.h"

namespace game {

// One screen of the game while it is current: title, home, course selection, race or online room.
// The scene manager calls, in order: OnBeforeEnter (screen black) → OnEnter (after the fade-in) → …
// → OnExit (old screen still visible) → OnAfterExit (screen black) → Destroy. Update runs every frame
// while the scene is the manager's current one. The base steps finish on their first step.
class BaseScene {
 public:
  explicit BaseScene(SceneType type) : sceneType(type) {}
  virtual ~BaseScene() = default;
  BaseScene(const BaseScene&) = delete;
  BaseScene& operator=(const BaseScene&) = delete;

  virtual engine::Sequence OnBeforeEnter() { return engine::Sequence::Done(); }
  virtual engine::Sequence OnEnter() { return engine::Sequence::Done(); }
  virtual engine::Sequence OnExit() { return engine::Sequence::Done(); }
  virtual engine::Sequence OnAfterExit() { return engine::Sequence::Done(); }
  virtual void Update() {}
  virtual void Destroy() {}

  const SceneType sceneType;
};

}  // namespace game
