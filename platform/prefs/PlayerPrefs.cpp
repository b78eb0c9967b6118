#include "platform/prefs/PlayerPrefs.h"

#include <cstdlib>
#include <memory>

#include "platform/prefs/ProfileDirectory.h"

namespace platform {

namespace {

std::unique_ptr<PreferenceStore>& Current() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

// The platform's own flush when the application quits, for the writes that do not flush themselves.
void FlushAtExit() {
  if (Current()) Current()->Save();
}

void RegisterExitFlush() {
  static const bool registered = [] {
    Current();  // built before the handler is registered, so it is still alive when the handler runs
    std::atexit(FlushAtExit);
    return true;
  }();
  (void)registered;
}

}  // namespace

void PlayerPrefs::Open(const std::filesystem::path& directory) {
  RegisterExitFlush();
  if (Current()) Current()->Save();
  Current() = std::make_unique<PreferenceStore>(directory);
}

void PlayerPrefs::Close() {
  if (!Current()) return;
  Current()->Save();
  Current().reset();
}

bool PlayerPrefs::IsOpen() {
  return Current() != nullptr;
}

PreferenceStore& PlayerPrefs::Store() {
  if (!Current()) Open(ProfileDirectory::Resolve(std::nullopt));
  return *Current();
}

}  // namespace platform
