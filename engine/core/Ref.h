#pragma once

#include <cstddef>

#include "engine/core/Object.h"

namespace engine {

// A weak handle to a scene object. It answers the question the game asks all the time, "is this absent
// or destroyed?", without ever handing out a dangling pointer.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : object_(object) {
    if (object != nullptr) life_ = object->life();
  }
  template <typename U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // Null when absent or destroyed.
  T* get() const { return life_.alive() ? object_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& other) const { return get() == other.get(); }
  bool operator==(std::nullptr_t) const { return get() == nullptr; }

  void reset() {
    object_ = nullptr;
    life_.reset();
  }

 private:
  T* object_ = nullptr;
  LifeHandle life_;
};

// Unity-style liveness test for raw pointers the caller knows were valid when taken.
inline bool IsAlive(const Object* object) {
  return object != nullptr && object->alive();
}

}  // namespace engine
