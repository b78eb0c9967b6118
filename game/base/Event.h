#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace game {

// A multicast event: any number of listeners subscribe and get a token to unsubscribe with. A listener
// may unsubscribe itself (or another) while the event is being raised; listeners added during a raise
// are called from the next raise on.
template <typename... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;
  using Token = int;

  Token Subscribe(Listener listener) {
    const Token token = ++lastToken_;
    listeners_.push_back({token, std::move(listener)});
    return token;
  }

  void Unsubscribe(Token token) {
    for (auto& entry : listeners_)
      if (entry.token == token) entry.token = 0;
    if (raising_ == 0) Compact();
  }

  void Clear() {
    for (auto& entry : listeners_) entry.token = 0;
    if (raising_ == 0) Compact();
  }

  void operator()(Args... args) {
    ++raising_;
    const size_t count = listeners_.size();
    for (size_t i = 0; i < count; ++i) {
      // Copied: a listener may subscribe another, which can move the vector under us.
      if (listeners_[i].token == 0) continue;
      Listener call = listeners_[i].listener;
      call(args...);
    }
    if (--raising_ == 0) Compact();
  }

  bool empty() const {
    for (const auto& entry : listeners_)
      if (entry.token != 0) return false;
    return true;
  }

 private:
  struct Entry {
    Token token;
    Listener listener;
  };

  void Compact() {
    std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
  }

  std::vector<Entry> listeners_;
  Token lastToken_ = 0;
  int raising_ = 0;
};

}  // namespace game
