#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace engine {

Scene::~Scene() {
  // Children go before parents so no transform points at a freed parent while it is torn down.
  while (!objects_.empty()) objects_.pop_back();
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  for (const auto& object : objects_) {
    if (object->transform().parent() == nullptr) roots.push_back(object.get());
  }
  return roots;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  object->scene_ = this;
  objects_.push_back(std::move(object));
  return objects_.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& o) { return o.get() == object; });
  if (it == objects_.end()) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(*it);
  objects_.erase(it);
  owned->scene_ = nullptr;
  return owned;
}

}  // namespace engine
