#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

// A scene component that receives the room service's callbacks, with one class-wide instance: the
// cached component while it lives, otherwise the first live one among the loaded scenes (or none). It
// never creates one.
template <typename T>
class SingletonNetBehaviour : public engine::Component {
 public:
  static T* Instance() {
    if (T* cached = instance_.get()) return cached;
    instance_ = engine::FindObjectOfType<T>();
    return instance_.get();
  }

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace game
