#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace game {

// Managers that are components of the base scene. Instance() returns the cached component while it is
// alive and otherwise looks for the first live one among the loaded scenes; it never creates one, so
// the result may be null.
template <typename T>
class SingletonComponent : public engine::Component {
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
