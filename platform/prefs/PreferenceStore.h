#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/PreferenceValue.h"

namespace platform {

// One player's saved state: text keys mapped to an int, a float or a text. Values live in memory and go
// to one file in the profile directory when Save is called; nothing is written behind the caller's back,
// so the caller decides which writes must survive a crash. Main thread only.
class PreferenceStore {
 public:
  static constexpr std::string_view kFileName = "preferences.dat";
  // No store the game writes comes near this; a larger file is not read, and a save that would make one
  // fails, so that every file written can be read back.
  static constexpr std::size_t kMaxFileBytes = 8u << 20;

  // Opens the store kept in `directory`, creating the directory when needed. A file that cannot be read
  // is moved aside (kept for the player, never deleted) and the store starts empty; stderr says so.
  explicit PreferenceStore(const std::filesystem::path& directory);

  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // A read of an absent key, or of a key written with another type, yields the default.
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue) const;
  float GetFloat(std::string_view key, float defaultValue) const;
  std::string GetString(std::string_view key, std::string_view defaultValue) const;

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  // Writes the current state to disk atomically. True once the file holds every change made so far;
  // false when the write failed (the old file stays as it was, and the next Save tries again).
  bool Save();

  bool HasUnsavedChanges() const { return dirty_; }
  std::size_t Count() const { return values_.size(); }
  const std::filesystem::path& FilePath() const { return path_; }
  // Where an unreadable file found at open was moved to.
  const std::optional<std::filesystem::path>& MovedAsidePath() const { return movedAside_; }

 private:
  void Open();
  void MoveAside(const std::string& reason);
  void Set(std::string_view key, PreferenceValue value);

  std::filesystem::path path_;
  PreferenceMap values_;
  std::optional<std::filesystem::path> movedAside_;
  bool dirty_ = false;
  // False when an unreadable file could not be moved aside: saving would overwrite the player's data.
  bool writable_ = true;
  std::string lastSaveError_;
};

}  // namespace platform
