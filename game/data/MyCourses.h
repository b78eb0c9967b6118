#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The courses a player painted in the track editor. Each is a course file NAME.course in the courses
// folder of the user's data directory, with the verdict of its last check beside it (NAME.check). A
// course is offered for racing only while its verdict says it can be raced and was given for exactly
// the text now in the file: editing the file by hand takes it off the list until it is checked again.
class MyCourses {
 public:
  static constexpr std::size_t MAX_NAME_LENGTH = 40;
  // A course file larger than this is not read.
  static constexpr std::size_t MAX_COURSE_BYTES = 4u << 20;
  // The scene names of player courses start with this, so they never meet the shipped "Track…" ones.
  static constexpr std::string_view SCENE_PREFIX = "MyCourse_";

  struct Verdict {
    bool raceable = false;
    float lapTime = 0.0f;  // seconds, the autopilot's best lap; 0 when it cannot be raced
    std::string reason;    // in plain words, when it cannot be raced
  };

  struct Entry {
    std::string name;
    std::filesystem::path file;
    std::optional<Verdict> verdict;  // none: never checked, or changed since
    bool raceable() const { return verdict && verdict->raceable; }
  };

  // <profile base>/courses; created on the first save.
  static std::filesystem::path Directory();
  // Letters, digits, '-' and '_': a name that can only ever be one file in the folder.
  static bool IsValidName(std::string_view name);
  // Throws std::invalid_argument for a name IsValidName rejects.
  static std::filesystem::path PathFor(std::string_view name);
  static std::string SceneName(std::string_view name) {
    return std::string(SCENE_PREFIX) + std::string(name);
  }
  // The name behind a player course's scene name; nullopt for any other scene name.
  static std::optional<std::string> NameOfScene(std::string_view sceneName);

  // Every course file in the folder, by name; files with names we would not have written are skipped.
  static std::vector<Entry> List();
  // The entries that can be raced.
  static std::vector<Entry> Raceable();

  // Stores the verdict for the course text now in `courseFile`. False with `error` when it cannot.
  static bool SaveVerdict(const std::filesystem::path& courseFile, const Verdict& verdict,
                          std::string& error);
  // The stored verdict, if it was given for the text now in `courseFile`.
  static std::optional<Verdict> ReadVerdict(const std::filesystem::path& courseFile);
  // The names of the course files in the folder, by name, without reading them.
  static std::vector<std::string> Names();
  // The text of `courseFile`, read once, when its verdict says that very text can be raced.
  static std::optional<std::string> RaceableText(const std::filesystem::path& courseFile);

  static std::uint64_t ContentHash(std::string_view text);
};

}  // namespace game
