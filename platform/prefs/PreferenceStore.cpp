/*
 * Keeps a typed key-value map in memory and carries it to and from one file. Construction loads
 * the file through AtomicFile::Read and PreferenceCodec::Decode; a file that fails either step is
 * renamed out of the way and the map stays empty. Getters look only at the map, while setters and
 * deletions change it and raise dirty_, which Save clears after a successful write. writable_ ties
 * loading to saving: once a bad file could not be renamed, Save refuses to write changes for the
 * life of the object.
 */
#include "platform/prefs/PreferenceStore.h"

#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/PreferenceCodec.h"

namespace platform {

namespace {

std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
  return buffer;
}

}  // namespace

PreferenceStore::PreferenceStore(const std::filesystem::path& directory)
    : path_(directory / std::string(kFileName)) {
  // A directory that cannot be created is reported, not thrown; Open still runs and the store
  // works from memory.
  std::error_code ec;
  std::filesystem::create_directories(directory, ec);
  if (ec) {
    std::fprintf(stderr, "mowrace: cannot create the profile directory %s: %s\n", directory.c_str(),
                 ec.message().c_str());
  }
  Open();
}

void PreferenceStore::Open() {
  // A temporary file is only ever left by a crash before its rename; the real file is still whole.
  std::error_code ignored;
  std::filesystem::remove(AtomicFile::TemporaryPath(path_), ignored);

  std::string error;
  AtomicFile::ReadLimits limits;
  limits.maxBytes = kMaxFileBytes;
  limits.requiredHeader = PreferenceCodec::kHeader;
  std::optional<std::string> bytes = AtomicFile::Read(path_, error, limits);
  // No bytes and an empty error means nothing to load and nothing to move; only a read that gives
  // a reason has its file moved aside.
  if (!bytes) {
    if (!error.empty()) MoveAside(error);
    return;
  }
  PreferenceCodec::DecodeResult decoded = PreferenceCodec::Decode(*bytes);
  if (!decoded.ok) {
    MoveAside(decoded.error);
    return;
  }
  // Taken over only after the whole file decoded, so a damaged file contributes no values. dirty_
  // stays false, and a Save right after opening writes nothing.
  values_ = std::move(decoded.values);
}

void PreferenceStore::MoveAside(const std::string& reason) {
  std::filesystem::path aside;
  std::string stamp = TimeStamp();
  // rename would replace an existing target, so taken names are passed over: a second bad file
  // within the same second gets the stamp followed by "-1".
  for (int attempt = 0; attempt < 1000; ++attempt) {
    aside = path_;
    aside += ".unreadable-" + stamp + (attempt ? fmt::format("-{}", attempt) : "");
    if (!std::filesystem::exists(aside)) break;
  }
  std::error_code ec;
  std::filesystem::rename(path_, aside, ec);
  if (ec) {
    writable_ = false;
    std::fprintf(stderr,
                 "mowrace: the saved settings in %s cannot be read (%s) and cannot be moved aside (%s); "
                 "starting with default settings, and nothing will be saved this session.\n",
                 path_.c_str(), reason.c_str(), ec.message().c_str());
    return;
  }
  movedAside_ = aside;
  std::fprintf(stderr,
               "mowrace: the saved settings in %s cannot be read (%s); the file was kept as %s and the "
               "game starts with default settings.\n",
               path_.c_str(), reason.c_str(), aside.c_str());
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // No conversion between types: after SetInt("x", 3), GetFloat("x", 1.0f) returns 1.0f.
  const auto* value = std::get_if<std::int32_t>(&it->second);
  return value ? *value : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* value = std::get_if<float>(&it->second);
  return value ? *value : defaultValue;
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
  Set(key, value);
}
void PreferenceStore::SetFloat(std::string_view key, float value) {
  Set(key, value);
}
void PreferenceStore::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

// Assigning over an existing entry may also change its type. dirty_ is raised even when the new
// value equals the old one, so the next Save writes the file again.
void PreferenceStore::Set(std::string_view key, PreferenceValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    it->second = std::move(value);
  }
  dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void PreferenceStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  // Deleting an absent key changes nothing and so leaves dirty_ as it was.
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool PreferenceStore::Save() {
  // Checked before writable_, so a store that may not write still returns true until something
  // changes.
  if (!dirty_) return true;
  if (!writable_) return false;
  std::string error;
  const std::string bytes = PreferenceCodec::Encode(values_);
  bool written = false;
  // Open reads with this same limit, so a larger file would be refused at the next start.
  if (bytes.size() > kMaxFileBytes) {
    error = fmt::format("the settings would take {} bytes, more than the {} a preference file may hold",
                        bytes.size(), kMaxFileBytes);
  } else {
    written = AtomicFile::Write(path_, bytes, error);
  }
  if (!written) {
    // A full disk would otherwise print the same line for every write.
    if (error != lastSaveError_) std::fprintf(stderr, "mowrace: saving settings failed: %s\n", error.c_str());
    lastSaveError_ = error;
    return false;
  }
  // Forgetting the last error lets the same failure be printed again if it returns after a good
  // save.
  lastSaveError_.clear();
  dirty_ = false;
  return true;
}

}  // namespace platform
