#include "game/core/SceneLoader.h"

namespace game {

engine::Sequence SceneLoader::LoadAsync(std::string sceneName, engine::LoadSceneMode mode) {
  co_await LoadAsyncGeneral(std::move(sceneName), mode);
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
