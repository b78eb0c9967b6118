#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// GPU-side things (meshes, instance sets) are freed by whichever backend uploaded them; their CPU owners
// only leave their id here when they die, which may happen on any thread that drops the last reference.
class ReleasedIds {
 public:
  void Add(std::uint64_t id);
  void TakeAll(std::vector<std::uint64_t>& out);

 private:
  std::mutex mutex_;
  std::vector<std::uint64_t> ids_;
};

std::uint64_t NextRenderResourceId();

// Live components of one kind, kept by OnEnable/OnDisable so the renderer never searches the scenes.
// Each entry remembers its slot so removal is constant time.
template <typename T>
class LiveList {
 public:
  void Add(T* item, std::size_t& slot) {
    slot = items_.size();
    items_.push_back(item);
  }
  void Remove(T* item, std::size_t& slot) {
    if (slot >= items_.size() || items_[slot] != item) return;
    T* last = items_.back();
    items_[slot] = last;
    SlotOf(last) = slot;
    items_.pop_back();
    slot = static_cast<std::size_t>(-1);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  static std::size_t& SlotOf(T* item) { return item->liveSlot_; }
  std::vector<T*> items_;
};

}  // namespace engine
