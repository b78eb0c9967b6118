#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/CourseData.h"
#include "game/race/RaceData.h"
#include "sim/course/CourseFile.h"

namespace game {

// Courses the player painted in the track editor, raced like any course. They are loaded from the
// player's courses folder under the scene name "MyCourse_<name>", only while their check by driving
// says they can be raced; their best times are kept under their own keys and never uploaded.
class PlayerCourses {
 public:
  // Player courses get course ids from here on, in name order: no course table row, no missions and
  // no ranking uses them.
  static constexpr int FIRST_COURSE_ID = 10000;
  // Their pictures: the top view of the course, under "Image/MyCourse/<name>".
  static constexpr std::string_view IMAGE_FOLDER = "MyCourse/";

  // Makes player courses loadable by their scene names in the running engine (each engine keeps its own
  // scene sources), and their pictures drawable.
  static void Register();

  // The start of a course as the race places the mower: the middle of the goal zone, heading for the
  // first checkpoint; three laps.
  static CourseData StartRecord(const CourseFile& course, const std::string& sceneName, int courseId);

  // The records of the courses that can be raced now, in name order. They are kept for the whole run
  // and refreshed in place, so screens and races may point at them.
  static std::vector<const CourseData*> Records();
  // The race of the player course `name`; nullopt when there is no such course or it cannot be raced.
  static std::optional<RaceData> RaceFor(std::string_view name);
  // The record of a player course listed or raced before, by its scene name; null otherwise.
  static const CourseData* Record(std::string_view sceneName);
};

}  // namespace game
