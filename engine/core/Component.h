#pragma once

#include <cstdint>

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
  // Enabled, attached to an object that is active in the hierarchy, and not destroyed. Kept as a flag
  // that every change of those three refreshes, because each phase of every frame asks it.
  bool isActiveAndEnabled() const { return activeAndEnabled_; }

  // Starts a sequence hosted by this component: it runs at once up to its first wait, is resumed once
  // per frame after Update, and is dropped when this component is destroyed or its object deactivated.
  SequenceHandle StartSequence(Sequence sequence);
  void StopSequence(const SequenceHandle& handle);
  void StopAllSequences();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Reaching one of these empty hooks tells the engine the class has none of its own, and the engine stops
  // calling it for this component (a frame then skips the thousands of field objects that only sit
  // there). An override therefore never calls Component's own version.
  virtual void Update() { wantsUpdate_ = false; }
  virtual void FixedUpdate() { wantsFixedUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;

  // Recomputes activeAndEnabled_ from the flag, the life and the object.
  void RefreshActiveAndEnabled();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool activeAndEnabled_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable delivered and OnDisable not yet
  bool wantsUpdate_ = true;
  bool wantsFixedUpdate_ = true;
  bool wantsLateUpdate_ = true;
  size_t registryIndex_ = 0;
  // Place in each of the engine's per-phase lists (Update, FixedUpdate, LateUpdate).
  std::uint32_t phaseIndex_[3] = {0, 0, 0};
};

}  // namespace engine
