#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A list of listeners a control calls (a button's click, a slider's value). Listeners added or removed
// while it fires take effect from the next call.
template <typename... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;

  int AddListener(Listener listener) {
    listeners_.emplace_back(++nextId_, std::move(listener));
    return nextId_;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  bool empty() const { return listeners_.empty(); }

  void Invoke(Args... args) const {
    auto copy = listeners_;
    for (auto& [id, listener] : copy) listener(args...);
  }

 private:
  std::vector<std::pair<int, Listener>> listeners_;
  int nextId_ = 0;
};

}  // namespace engine
