#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceStore.h"

namespace platform {

// The device's preference store for the running player, reachable from anywhere on the main thread.
// The game opens it with the profile directory it was started for; when nobody has, the first use opens
// the default profile. Pending changes are flushed when the program exits normally.
class PlayerPrefs {
 public:
  // Switches to the store in `directory`, flushing the current one first.
  static void Open(const std::filesystem::path& directory);
  // Flushes and forgets the current store; the next use opens the default profile again.
  static void Close();
  static bool IsOpen();
  static PreferenceStore& Store();

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) {
    return Store().GetInt(key, defaultValue);
  }
  static float GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, std::int32_t value) { Store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return Store().HasKey(key); }
  static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
  static void DeleteAll() { Store().DeleteAll(); }
  static bool Save() { return Store().Save(); }
};

}  // namespace platform
