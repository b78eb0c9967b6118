#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "sim/race/Redrive.h"

namespace sim {

// Every shipped course as a race can be rebuilt from it: the course files, the course table's start
// positions, headings and lap counts, and the mower record the game races with (the first of the
// mower table). Read once from an asset folder; read-only afterwards, so threads may share it.
class RaceBook {
 public:
  // Reads `assetDir`/Data/CourseDataTable.json, Data/LawnMowerDataTable.json and Courses/<scene>.course.
  // Throws std::runtime_error naming the file when one is missing or malformed.
  static RaceBook Load(const std::filesystem::path& assetDir);

  // The race of a course scene ("Track0001"), or nothing for a course this book does not hold.
  const RaceSetup* Find(const std::string& sceneName) const;
  // The id of the mower record every race is driven with.
  int mowerId() const { return mowerId_; }
  size_t size() const { return races_.size(); }

 private:
  std::map<std::string, RaceSetup, std::less<>> races_;
  int mowerId_ = 0;
};

}  // namespace sim
