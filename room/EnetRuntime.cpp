#include "room/EnetRuntime.h"

#include <enet/enet.h>

#include <mutex>
#include <stdexcept>

namespace room {

void EnsureEnetInitialized() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not be initialised");
  });
}

}  // namespace room
