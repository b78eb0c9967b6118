#pragma once

#include "UITestWorld.h"
#include "game/core/GameSceneManager.h"
#include "game/core/UIViewManager.h"

namespace mowrace::test {

// The base scene as the game builds it: RootUI, the scene manager with its four persistent views.
struct GameUITestWorld : UITestWorld {
  game::GameSceneManager* manager = nullptr;

  explicit GameUITestWorld(bool init = true) {
    game::UIViewManager::ResetInstance();
    game::UIViewManager::Instance();  // registers the view classes and icons with the layout loader
    manager = engine::GameObject::Create("GameSceneManager")->AddComponent<game::GameSceneManager>();
    if (init) manager->Init();
  }
  ~GameUITestWorld() { game::UIViewManager::ResetInstance(); }
};

}  // namespace mowrace::test
