#include "room/EnetRuntime.h"

#include <enet/enet.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <stdexcept>

namespace room {
namespace {

std::atomic<std::size_t> allocatedBytes{0};
std::atomic<std::size_t> ceilingBytes{0};

void* ENET_CALLBACK CountedMalloc(std::size_t size) {
  const std::size_t ceiling = ceilingBytes.load(std::memory_order_relaxed);
  if (ceiling != 0 && allocatedBytes.load(std::memory_order_relaxed) + size > ceiling) return nullptr;
  void* memory = std::malloc(size);
  if (memory) allocatedBytes.fetch_add(malloc_usable_size(memory), std::memory_order_relaxed);
  return memory;
}

void ENET_CALLBACK CountedFree(void* memory) {
  if (!memory) return;
  allocatedBytes.fetch_sub(malloc_usable_size(memory), std::memory_order_relaxed);
  std::free(memory);
}

// ENet's default aborts the process; every caller of its allocator copes with a null result by
// dropping what it was doing, which is the right answer to a peer trying to exhaust memory.
void ENET_CALLBACK NoMemory() {}

}  // namespace

void EnsureEnetInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    ENetCallbacks callbacks{};
    callbacks.malloc = CountedMalloc;
    callbacks.free = CountedFree;
    callbacks.no_memory = NoMemory;
    if (enet_initialize_with_callbacks(ENET_VERSION, &callbacks) != 0)
      throw std::runtime_error("ENet could not be initialised");
  });
}

std::size_t EnetAllocatedBytes() {
  return allocatedBytes.load(std::memory_order_relaxed);
}

void ExtendEnetMemoryCeiling(std::size_t bytes) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  const std::size_t wanted = allocatedBytes.load(std::memory_order_relaxed) + bytes;
  if (wanted > ceilingBytes.load(std::memory_order_relaxed))
    ceilingBytes.store(wanted, std::memory_order_relaxed);
}

}  // namespace room
