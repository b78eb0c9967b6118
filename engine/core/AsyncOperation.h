#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// Something that finishes on a later frame (a scene load, an unload). Sequences can co_await it.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0.0f;
  std::string error;  // empty when it went well

  void Complete(std::string failure = {}) {
    error = std::move(failure);
    progress = 1.0f;
    isDone = true;
    if (completed) completed(*this);
  }
  std::function<void(AsyncOperation&)> completed;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
