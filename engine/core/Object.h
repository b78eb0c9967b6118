#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every weak handle to it; outlives the object so a handle can tell
// "destroyed" from "alive" without touching freed memory. The scene lives on one thread, so the count of
// holders is a plain integer: asking a handle costs one load, not an atomic exchange.
struct ObjectLife {
  bool alive = true;
  std::uint32_t holders = 0;
};

// One holder of an ObjectLife (the object itself or a handle to it); frees the block with the last one.
class LifeHandle {
 public:
  LifeHandle() = default;
  explicit LifeHandle(ObjectLife* life) : life_(life) {
    if (life_ != nullptr) ++life_->holders;
  }
  LifeHandle(const LifeHandle& other) : LifeHandle(other.life_) {}
  LifeHandle(LifeHandle&& other) noexcept : life_(other.life_) { other.life_ = nullptr; }
  LifeHandle& operator=(const LifeHandle& other) {
    if (this != &other) {
      reset();
      life_ = other.life_;
      if (life_ != nullptr) ++life_->holders;
    }
    return *this;
  }
  LifeHandle& operator=(LifeHandle&& other) noexcept {
    if (this != &other) {
      reset();
      life_ = other.life_;
      other.life_ = nullptr;
    }
    return *this;
  }
  ~LifeHandle() { reset(); }

  // True while the object it was taken from lives.
  bool alive() const { return life_ != nullptr && life_->alive; }
  void reset() {
    if (life_ != nullptr && --life_->holders == 0) delete life_;
    life_ = nullptr;
  }

 private:
  ObjectLife* life_ = nullptr;
};

// Base of everything that lives in a scene and can be destroyed: game objects and components.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  std::uint64_t instanceId() const { return instanceId_; }

  // False from the moment the object is actually removed (end of the frame after Destroy).
  bool alive() const { return life_.alive(); }
  // True once Destroy has been asked for, even though the object lives until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  const LifeHandle& life() const { return life_; }

 protected:
  friend class Engine;
  friend class Scene;
  friend class GameObject;
  void MarkDead() { lifeBlock_->alive = false; }

  std::string name_;
  bool destroyRequested_ = false;

 private:
  ObjectLife* lifeBlock_;
  LifeHandle life_;
  std::uint64_t instanceId_;
};

// Destroys a game object (with its children and components) or a single component at the end of the
// current frame. Safe to call more than once and on a null pointer.
void Destroy(Object* object);

}  // namespace engine
