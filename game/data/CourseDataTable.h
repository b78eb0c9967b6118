#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/data/CourseData.h"

namespace game {

// Every course, in the order the course screen shows them.
class CourseDataTable {
 public:
  std::vector<CourseData> courseDataList;
  std::unordered_map<int, const CourseData*> courseDataDictionary;

  CourseDataTable() = default;
  CourseDataTable(CourseDataTable&&) noexcept = default;
  CourseDataTable& operator=(CourseDataTable&&) noexcept = default;

  // {"courseDataList": [course, …]}
  static CourseDataTable LoadFromJson(std::string_view jsonString);
  // Builds the index; throws DataFormatError for a repeated courseId.
  void Init();

  // The course whose scene name is exactly `trackName`, e.g. "Track0003".
  const CourseData* GetByTrackName(std::string_view trackName) const;
  const CourseData* GetByCourseId(int courseId) const;

  // A random course that can be raced online (never a one-way course), drawn from the engine's random
  // source re-seeded with the frame number. Null only for a table without such a course.
  const CourseData* GetVSCourseRandom() const;
  const CourseData* GetVSCourseRandom(std::uint32_t seed) const;

  // The next ordinary course after `courseId` in table order, wrapping round and skipping one-way
  // courses; an unknown id starts from the top. Null only for a table without ordinary courses.
  const CourseData* GetNext(int courseId) const;
};

}  // namespace game
