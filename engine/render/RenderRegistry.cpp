/*
 * Collects the ids of dead resources under a mutex until a caller drains them, and issues new ids
 * from an atomic counter starting at 1.
 */
#include "engine/render/RenderRegistry.h"

#include <atomic>

namespace engine {

void ReleasedIds::Add(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  ids_.push_back(id);
}

void ReleasedIds::TakeAll(std::vector<std::uint64_t>& out) {
  std::lock_guard lock(mutex_);
  out.insert(out.end(), ids_.begin(), ids_.end());
  ids_.clear();
}

std::uint64_t NextRenderResourceId() {
  static std::atomic<std::uint64_t> next{1};
  return next.fetch_add(1);
}

}  // namespace engine
