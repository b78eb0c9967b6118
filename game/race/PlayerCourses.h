#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/course/CourseFile.h"
#include "game/data/CourseData.h"
#include "game/race/RaceData.h"

namespace game {

// Courses the player painted in the track editor, raced like any course. They are loaded from the
// player's courses folder under the scene name "MyCourse_<name>", only while their check by driving
// says they can be raced; their best times are kept under their own keys and never uploaded.
class PlayerCourses {
 public:
  // The course id of every player course: no course table row, no missions, no ranking.
  static constexpr int COURSE_ID = 0;

  // Makes player courses loadable by their scene names. Safe to call more than once.
  static void Register();

  // The start of a course as the race places the mower: the middle of the goal zone, heading for the
  // first checkpoint; three laps.
  static CourseData StartRecord(const CourseFile& course, const std::string& sceneName, int courseId);

  // The race of the player course `name`; nullopt when there is no such course or it cannot be raced.
  static std::optional<RaceData> RaceFor(std::string_view name);
  // The record of a player course raced before (kept for the whole run, so the race may point at it).
  static const CourseData* Record(std::string_view sceneName);
};

}  // namespace game
