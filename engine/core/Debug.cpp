#include "engine/core/Debug.h"

#include <atomic>
#include <cstdio>

namespace engine {
namespace {
std::atomic<bool> enabled{true};
}

bool Debug::logEnabled() {
  return enabled.load();
}
void Debug::setLogEnabled(bool on) {
  enabled.store(on);
}

void Debug::Write(std::string_view level, std::string_view message) {
  // The explicit lengths matter because a string_view need not end in a null character.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(level.size()), level.data(),
               static_cast<int>(message.size()), message.data());
}

void Debug::Error(std::string_view message) {
  Write("error", message);
}

}  // namespace engine
