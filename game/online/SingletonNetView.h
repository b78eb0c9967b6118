#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "game/online/NetView.h"

namespace game {

// A scene component that is at the same time a networked view (it sends and receives remote
// procedures), with one class-wide instance found like SingletonNetBehaviour's. It never creates one.
template <typename T>
class SingletonNetView : public NetView {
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
