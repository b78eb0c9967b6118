/*
 * Declares the scene object, which owns its components and embeds its transform. Objects come from
 * Create, which hands them to a scene, and components enter through AddComponent, which passes
 * them to Attach for registration and callbacks. The lookups match by dynamic_cast, so a base
 * class or interface also finds its derived components, and they skip those already waiting for
 * destruction.
 */
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A named thing in a scene: a transform, an active flag, a tag, a layer and the components it owns.
class GameObject : public Object {
 public:
  // Created in `scene` (the active scene when null) under `parent` when given.
  static GameObject* Create(std::string name, GameObject* parent = nullptr, Scene* scene = nullptr);

  ~GameObject() override;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // On an active object Awake runs before this returns, and so does OnEnable if the component is
  // still enabled. Values they need must go in as constructor arguments, since fields set on the
  // result come too late.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  // First live component of type T on this object (nullptr when none).
  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->alive() && !c->destroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  // Depth first, starting with this object; nullptr when nothing matches.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (includeInactive || activeInHierarchy_)
      if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
      if (T* found = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }

  // Appends to `out` without clearing it, parents before children. An inactive object ends its
  // whole branch.
  template <typename T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (c->alive() && !c->destroyRequested())
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (Transform* child : transform_.children())
      child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Scene;
  friend class Transform;
  friend class Component;

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void DetachComponent(Component* component);
  void OnParentChanged();
  void RefreshActiveInHierarchy();
  void MoveToSceneOf(GameObject* other);
  // Hooks for the components as the object becomes live or stops being live.
  void Activate();
  void Deactivate();

  // Held by value; parent and child links store its address, which stays fixed because objects
  // can't be copied or moved.
  Transform transform_;
  // Not owned; MoveToSceneOf does nothing while it is null.
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Cached result of activeSelf_ combined with the parent's value: an object with activeSelf_ true
  // under an inactive parent has false here.
  bool activeInHierarchy_ = true;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine
