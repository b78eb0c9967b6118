#include "game/data/CourseDataTable.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/data/DataTableIndex.h"
#include "sim/base/JsonRead.h"

namespace game {

CourseDataTable CourseDataTable::LoadFromJson(std::string_view jsonString) {
  CourseDataTable table;
  table.courseDataList =
      ReadRecords<CourseData>(nlohmann::json::parse(jsonString), "courseDataList",
                              [](const nlohmann::json& r) { return CourseData::FromJson(r); });
  return table;
}

void CourseDataTable::Init() {
  // The index stores addresses of the list's elements, so run Init again after changing the list.
  // Moving the whole table keeps them valid, because the vector hands over its buffer.
  courseDataDictionary = BuildTableIndex<CourseData, int>(courseDataList, "courseDataList", "courseId",
                                                          [](const CourseData& c) { return c.courseId; });
}

const CourseData* CourseDataTable::GetByTrackName(std::string_view trackName) const {
  for (const CourseData& course : courseDataList) {
    if (course.sceneName == trackName) return &course;
  }
  return nullptr;
}

const CourseData* CourseDataTable::GetByCourseId(int courseId) const {
  for (const CourseData& course : courseDataList) {
    if (course.courseId == courseId) return &course;
  }
  return nullptr;
}

const CourseData* CourseDataTable::GetVSCourseRandom() const {
  return GetVSCourseRandom(static_cast<std::uint32_t>(engine::Time::frameCount()));
}

const CourseData* CourseDataTable::GetVSCourseRandom(std::uint32_t seed) const {
  std::vector<const CourseData*> candidates;
  for (const CourseData& course : courseDataList) {
    if (course.raceType != CourseData::RACE_TYPE_ONE_WAY) candidates.push_back(&course);
  }
  if (candidates.empty()) return nullptr;
  // Seeding just before the draw makes the pick depend on the seed and the table alone, but it
  // also resets the random source for whoever draws next.
  engine::Random::InitState(seed);
  return candidates[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
}

const CourseData* CourseDataTable::GetNext(int courseId) const {
  const std::size_t count = courseDataList.size();
  if (count == 0) return nullptr;
  std::size_t k = count;
  for (std::size_t i = 0; i < count; ++i) {
    if (courseDataList[i].courseId == courseId) {
      k = i;
      break;
    }
  }
  // One full lap of the list, starting just after the current course.
  for (std::size_t step = 1; step <= count; ++step) {
    // With four courses and the current one at index 3, step 1 gives (3 + 1) % 4 = 0, the first
    // course. The last step lands on the current course again, so a sole ordinary course is its
    // own successor.
    const CourseData& candidate = courseDataList[(k + step) % count];
    if (candidate.raceType == CourseData::RACE_TYPE_NORMAL) return &candidate;
  }
  return nullptr;
}

}  // namespace game
