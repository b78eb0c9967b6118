#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

// Hands a view's fields their named children after a layout is built. Asking for a child the layout
// does not have is recorded, and the loader turns the list into one clear error naming every gap.
class LayoutBinder {
 public:
  LayoutBinder(GameObject* root, std::string layoutName) : root_(root), layoutName_(std::move(layoutName)) {}

  // The object at `path` below the root ("" is the root itself).
  GameObject* Object(std::string_view path, bool required = true) {
    GameObject* found = Lookup(path);
    if (found == nullptr && required) missing_.push_back(std::string(path.empty() ? "<root>" : path));
    return found;
  }

  // Component T on the object at `path`; `what` names the type in the error.
  template <typename T>
  T* Require(std::string_view path, std::string_view what) {
    GameObject* object = Lookup(path);
    T* component = object != nullptr ? object->GetComponent<T>() : nullptr;
    if (component == nullptr)
      missing_.push_back(std::string(path.empty() ? "<root>" : path) + " (" + std::string(what) + ")");
    return component;
  }

  // Component T at `path` below `base` (a component binding its own part of a view).
  template <typename T>
  T* RequireIn(GameObject* base, std::string_view path, std::string_view what) {
    Transform* t = path.empty() ? &base->transform() : base->transform().Find(path);
    T* component = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
    if (component == nullptr)
      missing_.push_back(base->name() + "/" + std::string(path) + " (" + std::string(what) + ")");
    return component;
  }

  template <typename T>
  T* Optional(std::string_view path) {
    GameObject* object = Lookup(path);
    return object != nullptr ? object->GetComponent<T>() : nullptr;
  }

  GameObject* root() const { return root_; }
  const std::vector<std::string>& missing() const { return missing_; }
  const std::string& layoutName() const { return layoutName_; }

 private:
  GameObject* Lookup(std::string_view path) const {
    if (path.empty()) return root_;
    Transform* t = root_->transform().Find(path);
    return t != nullptr ? t->gameObject() : nullptr;
  }

  GameObject* root_;
  std::string layoutName_;
  std::vector<std::string> missing_;
};

// Implemented by components whose fields come from the layout's named children (the views).
struct ILayoutBindable {
  virtual ~ILayoutBindable() = default;
  virtual void Bind(LayoutBinder& binder) = 0;
};

}  // namespace engine
