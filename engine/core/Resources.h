#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Assets by path, like "MasterData/MasterText" or "UI/Views/popupView". Paths are relative to the asset
// root, use '/' and ignore letter case; the file extension is optional.
class Resources {
 public:
  // The asset root; defaults to $MOWRACE_ASSETS, else the nearest "assets" folder above the working
  // directory (tests and tools). The game sets it from platform::AssetDirectory, wherever it is started.
  static void SetRoot(const std::filesystem::path& root);
  static const std::filesystem::path& Root();

  // The file an asset path names, matched without regard to case. When `path` has no extension, any file
  // whose name without extension matches is taken, preferring the order of `extensions`.
  static std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                      const std::vector<std::string>& extensions = {
                                                          ".json", ".txt", ".course"});

  // The whole text of an asset, or nothing when it does not exist or cannot be read.
  static std::optional<std::string> LoadText(std::string_view path);

  // Asset paths under a folder (e.g. "UI/Views"), as paths without extension, in sorted order.
  static std::vector<std::string> List(std::string_view folder);

  // Typed assets: a loader per type builds the asset on first request; loaded assets are cached until
  // UnloadUnusedAssets finds nothing else holding them.
  template <typename T>
  using Loader = std::function<std::shared_ptr<T>(std::string_view path)>;

  template <typename T>
  static void RegisterLoader(Loader<T> loader) {
    Loaders()[typeid(T)] = [loader](std::string_view path) -> std::shared_ptr<void> { return loader(path); };
  }

  template <typename T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }

  // Drops every cached asset that nothing outside the cache references any more; returns how many.
  static int UnloadUnusedAssets();

  // Prefabs are builders registered under their asset path; Instantiate runs the builder in the active
  // scene (or under `parent`) and returns the new root object, or nullptr for an unknown path.
  using PrefabBuilder = std::function<GameObject*(Scene& scene, GameObject* parent)>;
  static void RegisterPrefab(std::string_view path, PrefabBuilder builder);
  static bool HasPrefab(std::string_view path);
  static GameObject* Instantiate(std::string_view path, GameObject* parent = nullptr);

  // Clears the cache, loaders and prefabs (between independent sessions in one test process).
  static void Reset();

  static std::string NormalizeKey(std::string_view path);

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(std::string_view)>;
  static std::unordered_map<std::type_index, ErasedLoader>& Loaders();
  static std::shared_ptr<void> LoadErased(std::type_index type, std::string_view path);
};

}  // namespace engine
