#include "game/core/SceneLoader.h"

namespace game {

engine::Sequence SceneLoader::LoadAsync(std::string sceneName, engine::LoadSceneMode mode) {
  // Made in its own statement: GCC 12 destroys by-value arguments of a call inside co_await twice.
  engine::Sequence load = LoadAsyncGeneral(std::move(sceneName), mode);
  co_await load;
}

engine::Sequence SceneLoader::LoadAsyncGeneral(std::string sceneName, engine::LoadSceneMode mode) {
  engine::AsyncOperationPtr operation = engine::SceneManager::LoadSceneAsync(sceneName, mode);
  co_await operation;
}

engine::Sequence SceneLoader::UnloadAsync(std::string sceneName) {
  engine::AsyncOperationPtr operation = engine::SceneManager::UnloadSceneAsync(sceneName);
  co_await operation;
}

}  // namespace game
