#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

GameObject::GameObject(std::string name) : transform_(this) {
  name_ = std::move(name);
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent, Scene* scene) {
  // The parent's scene wins over the `scene` argument, so a child never starts in a different
  // scene from its parent.
  Scene* target = parent ? parent->scene_ : (scene ? scene : SceneManager::ActiveScene());
  if (target == nullptr) target = &SceneManager::BaseScene();
  GameObject* object = target->Adopt(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
  if (parent) {
    object->transform_.parent_ = &parent->transform_;
    parent->transform_.children_.push_back(&object->transform_);
    // Set directly, since there are no components to notify yet. Under an inactive parent this
    // makes Attach hold back Awake until the object is activated.
    object->activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return object;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->gameObject_ = this;
  raw->RefreshActiveAndEnabled();
  components_.push_back(std::move(component));
  Engine::Current().Register(raw);
  if (activeInHierarchy_) {
    raw->awoken_ = true;
    raw->Awake();
    if (raw->enabled_ && raw->alive() && !raw->live_) {
      raw->live_ = true;
      raw->OnEnable();
    }
  }
}

void GameObject::DetachComponent(Component* component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](const auto& c) { return c.get() == component; });
  if (it == components_.end()) return;
  Engine& engine = Engine::Current();
  if (component->live_) {
    component->live_ = false;
    component->OnDisable();
  }
  engine.sequences().StopAllOf(component);
  if (component->awoken_) component->OnDestroy();
  engine.Unregister(component);
  component->MarkDead();
  component->RefreshActiveAndEnabled();
  engine.sequences().Collect();
  // OnDestroy may have added components; find it again before erasing.
  it = std::find_if(components_.begin(), components_.end(),
                    [&](const auto& c) { return c.get() == component; });
  if (it != components_.end()) components_.erase(it);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() {
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool now = activeSelf_ && (parent == nullptr || parent->gameObject()->activeInHierarchy_);
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (const auto& c : components_) c->RefreshActiveAndEnabled();
  if (now) {
    Activate();
  } else {
    Deactivate();
  }
  auto children = transform_.children();
  for (Transform* child : children) child->gameObject()->RefreshActiveInHierarchy();
}

void GameObject::Activate() {
  // By index, because a callback may add a component and reallocate the vector. The newcomer is
  // reached too, but its flags show what Attach already did.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->alive()) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      c->Awake();
    }
    // activeInHierarchy_ is tested again because an earlier callback may have deactivated this
    // object.
    if (c->enabled_ && !c->live_ && activeInHierarchy_) {
      c->live_ = true;
      c->OnEnable();
    }
  }
}

void GameObject::Deactivate() {
  Engine& engine = Engine::Current();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->live_) {
      c->live_ = false;
      c->OnDisable();
    }
    // Deactivating an object ends the sequences its components were running.
    engine.sequences().StopAllOf(c);
  }
}

void GameObject::MoveToSceneOf(GameObject* other) {
  if (other == nullptr || other->scene_ == scene_ || scene_ == nullptr || other->scene_ == nullptr) return;
  Scene* target = other->scene_;
  // The list grows while it is walked, so it holds the whole subtree before any ownership moves.
  std::vector<GameObject*> subtree{this};
  for (size_t i = 0; i < subtree.size(); ++i) {
    for (Transform* child : subtree[i]->transform_.children()) subtree.push_back(child->gameObject());
  }
  for (GameObject* o : subtree) {
    if (auto owned = o->scene_->Release(o)) target->Adopt(std::move(owned));
  }
}

Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshActiveAndEnabled();
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !alive()) return;
  if (enabled && !live_) {
    if (!awoken_) {
      awoken_ = true;
      Awake();
    }
    live_ = true;
    OnEnable();
  } else if (!enabled && live_) {
    live_ = false;
    OnDisable();
  }
}

void Component::RefreshActiveAndEnabled() {
  activeAndEnabled_ = enabled_ && alive() && gameObject_ != nullptr && gameObject_->activeInHierarchy();
}

SequenceHandle Component::StartSequence(Sequence sequence) {
  return Engine::Current().sequences().Start(this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
  Engine::Current().sequences().Stop(handle);
}

void Component::StopAllSequences() {
  Engine::Current().sequences().StopAllOf(this);
}

}  // namespace engine
