#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Scene;

enum class LoadSceneMode { Single, Additive };

// Loads engine scenes by name. A scene source builds a named scene's objects; the first source that
// knows the name wins. Loads and unloads complete on a later frame, never inside the call.
class SceneManager {
 public:
  using SceneSource = std::function<bool(std::string_view name, Scene& scene)>;

  static constexpr const char* kBaseSceneName = "Mower";

  static void AddSceneSource(SceneSource source);
  // Single mode replaces every loaded scene but the base scene, which is never unloaded.
  static AsyncOperationPtr LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  static AsyncOperationPtr UnloadSceneAsync(std::string_view name);

  static Scene* GetSceneByName(std::string_view name);
  static Scene* ActiveScene();
  static void SetActiveScene(Scene* scene);
  static Scene& BaseScene();
  static int sceneCount();
  static Scene* GetSceneAt(int index);
};

}  // namespace engine
