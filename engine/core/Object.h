#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

// Shared between an object and every weak handle to it; outlives the object so a handle can tell
// "destroyed" from "alive" without touching freed memory.
struct ObjectLife {
  bool alive = true;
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
  bool alive() const { return life_->alive; }
  // True once Destroy has been asked for, even though the object lives until the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }

  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 protected:
  friend class Engine;
  friend class Scene;
  friend class GameObject;
  void MarkDead() { life_->alive = false; }

  std::string name_;
  bool destroyRequested_ = false;

 private:
  std::shared_ptr<ObjectLife> life_;
  std::uint64_t instanceId_;
};

// Destroys a game object (with its children and components) or a single component at the end of the
// current frame. Safe to call more than once and on a null pointer.
void Destroy(Object* object);

}  // namespace engine
