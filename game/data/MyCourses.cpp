#include "game/data/MyCourses.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "platform/prefs/AtomicFile.h"
#include "platform/prefs/ProfileDirectory.h"

namespace game {

namespace {

constexpr std::uintmax_t kMaxVerdictBytes = 64u << 10;

std::filesystem::path VerdictPath(const std::filesystem::path& courseFile) {
  std::filesystem::path p = courseFile;
  p.replace_extension(".check");
  return p;
}

std::optional<std::string> ReadLimited(const std::filesystem::path& path, std::uintmax_t limit) {
  std::string error;
  platform::AtomicFile::ReadLimits limits;
  limits.maxBytes = limit;
  return platform::AtomicFile::Read(path, error, limits);
}

}  // namespace

std::filesystem::path MyCourses::Directory() {
  return platform::ProfileDirectory::Base() / "courses";
}

bool MyCourses::IsValidName(std::string_view name) {
  if (name.empty() || name.size() > MAX_NAME_LENGTH) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

std::filesystem::path MyCourses::PathFor(std::string_view name) {
  if (!IsValidName(name))
    throw std::invalid_argument("a course name is letters, digits, '-' and '_', at most 40");
  return Directory() / (std::string(name) + ".course");
}

std::optional<std::string> MyCourses::NameOfScene(std::string_view sceneName) {
  if (sceneName.substr(0, SCENE_PREFIX.size()) != SCENE_PREFIX) return std::nullopt;
  const std::string_view name = sceneName.substr(SCENE_PREFIX.size());
  if (!IsValidName(name)) return std::nullopt;
  return std::string(name);
}

std::vector<std::string> MyCourses::Names() {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& item : std::filesystem::directory_iterator(Directory(), ec)) {
    const std::filesystem::path& p = item.path();
    if (p.extension() != ".course" || !item.is_regular_file(ec)) continue;
    std::string name = p.stem().string();
    if (IsValidName(name)) out.push_back(std::move(name));
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<MyCourses::Entry> MyCourses::List() {
  std::vector<Entry> out;
  for (const std::string& name : Names()) {
    const std::filesystem::path file = PathFor(name);
    out.push_back({name, file, ReadVerdict(file)});
  }
  return out;
}

std::vector<MyCourses::Entry> MyCourses::Raceable() {
  std::vector<Entry> all = List();
  std::erase_if(all, [](const Entry& e) { return !e.raceable(); });
  return all;
}

std::uint64_t MyCourses::ContentHash(std::string_view text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (unsigned char c : text) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

bool MyCourses::SaveVerdict(const std::filesystem::path& courseFile, const Verdict& verdict,
                            std::string& error) {
  const auto text = ReadLimited(courseFile, MyCourses::MAX_COURSE_BYTES);
  if (!text) {
    error = "cannot read " + courseFile.string();
    return false;
  }
  nlohmann::json j = {{"hash", ContentHash(*text)},
                      {"raceable", verdict.raceable},
                      {"lapTime", verdict.lapTime},
                      {"reason", verdict.reason}};
  return platform::AtomicFile::Write(VerdictPath(courseFile), j.dump(1), error);
}

namespace {

// The verdict stored beside a course file, if it was given for `text`.
std::optional<MyCourses::Verdict> VerdictFor(const std::filesystem::path& courseFile,
                                             const std::string& text) {
  const auto stored = ReadLimited(VerdictPath(courseFile), kMaxVerdictBytes);
  if (!stored) return std::nullopt;
  const nlohmann::json j = nlohmann::json::parse(*stored, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  const auto hash = j.find("hash");
  if (hash == j.end() || !hash->is_number_unsigned() ||
      hash->get<std::uint64_t>() != MyCourses::ContentHash(text))
    return std::nullopt;
  // A field of the wrong type (written by hand, or by something else) makes the verdict unreadable:
  // the course is offered only after it is checked again.
  const auto raceable = j.find("raceable"), lapTime = j.find("lapTime"), reason = j.find("reason");
  if (raceable == j.end() || !raceable->is_boolean()) return std::nullopt;
  if (lapTime != j.end() && !lapTime->is_number()) return std::nullopt;
  if (reason != j.end() && !reason->is_string()) return std::nullopt;
  MyCourses::Verdict v;
  v.raceable = raceable->get<bool>();
  if (lapTime != j.end()) v.lapTime = lapTime->get<float>();
  if (reason != j.end()) v.reason = reason->get<std::string>();
  return v;
}

}  // namespace

std::optional<MyCourses::Verdict> MyCourses::ReadVerdict(const std::filesystem::path& courseFile) {
  const auto text = ReadLimited(courseFile, MyCourses::MAX_COURSE_BYTES);
  return text ? VerdictFor(courseFile, *text) : std::nullopt;
}

std::optional<std::string> MyCourses::RaceableText(const std::filesystem::path& courseFile) {
  auto text = ReadLimited(courseFile, MyCourses::MAX_COURSE_BYTES);
  if (!text) return std::nullopt;
  const auto verdict = VerdictFor(courseFile, *text);
  if (!verdict || !verdict->raceable) return std::nullopt;
  return text;
}

}  // namespace game
