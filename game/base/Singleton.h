#pragma once

#include <atomic>
#include <memory>
#include <mutex>

namespace game {

// Global managers that are plain objects. The first caller creates the instance under the creation lock;
// the instance is tested before and inside the lock so two threads asking at once get the same object.
template <typename T>
class Singleton {
 public:
  static T& Instance() {
    T* current = instance_.load(std::memory_order_acquire);
    if (current == nullptr) {
      std::lock_guard<std::mutex> lock(syncObj_);
      current = instance_.load(std::memory_order_relaxed);
      if (current == nullptr) {
        storage_ = std::make_unique<T>();
        current = storage_.get();
        instance_.store(current, std::memory_order_release);
      }
    }
    return *current;
  }

  static bool HasInstance() { return instance_.load(std::memory_order_acquire) != nullptr; }

  // Drops the instance so the next Instance() builds a fresh one. Tests and the headless runner use this
  // between independent game sessions in one process; the game itself never resets a manager.
  static void ResetInstance() {
    std::lock_guard<std::mutex> lock(syncObj_);
    instance_.store(nullptr, std::memory_order_release);
    storage_.reset();
  }

 protected:
  Singleton() = default;

 private:
  static inline std::atomic<T*> instance_{nullptr};
  static inline std::unique_ptr<T> storage_;
  static inline std::mutex syncObj_;
};

}  // namespace game
