#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// An engine scene: a named set of game objects loaded and unloaded together. The base scene holds what
// lives for the whole run; course scenes are added to it and removed again.
class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object of the scene, parents before their children.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

 private:
  friend class Engine;
  friend class GameObject;
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);

  std::string name_;
  bool loaded_ = true;
  std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
