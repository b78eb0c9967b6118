#pragma once

#include "engine/core/Object.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;

// A behaviour attached to a game object. The engine calls the hooks in this order: Awake when the
// component first becomes part of an active object, OnEnable/OnDisable as it becomes live or not,
// Start before its first Update, then Update/FixedUpdate/LateUpdate, and OnDestroy when it is removed.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject* gameObject() const { return gameObject_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  // Enabled, attached to an object that is active in the hierarchy, and not destroyed.
  bool isActiveAndEnabled() const;

  // Starts a sequence hosted by this component: it runs at once up to its first wait, is resumed once
  // per frame after Update, and is dropped when this component is destroyed or its object deactivated.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(const SequenceHandle& handle);
  void StopAllSequences();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  size_t registryIndex_ = 0;
};

}  // namespace engine
