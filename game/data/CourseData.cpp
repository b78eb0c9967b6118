#include "game/data/CourseData.h"

#include "game/data/JsonRead.h"

namespace game {

CourseData CourseData::FromJson(const nlohmann::json& j) {
  CourseData c;
  int grade = 0;
  ReadNumber(j, "grade", grade);
  if (!IsKnownGrade(grade)) throw DataFormatError("grade " + std::to_string(grade) + " is not a grade");
  c.grade = static_cast<Grade>(grade);
  ReadField(j, "courseName", c.courseName);
  ReadNumber(j, "courseId", c.courseId);
  ReadField(j, "sceneName", c.sceneName);
  ReadField(j, "courseDestription", c.courseDestription);
  ReadField(j, "imagePath", c.imagePath);
  if (!j.contains("postion")) throw DataFormatError("missing key \"postion\"");
  c.postion = ReadVec3(j["postion"], "postion");
  if (!j.contains("vsPosition") || !j["vsPosition"].is_array() || j["vsPosition"].size() != 2) {
    throw DataFormatError("vsPosition must hold the two online start positions");
  }
  for (const auto& position : j["vsPosition"]) c.vsPosition.push_back(ReadVec3(position, "vsPosition"));
  if (!j.contains("rotation")) throw DataFormatError("missing key \"rotation\"");
  c.rotation = ReadVec3(j["rotation"], "rotation");
  ReadNumber(j, "uiType", c.uiType);
  ReadNumber(j, "raceType", c.raceType);
  if (c.raceType != RACE_TYPE_NORMAL && c.raceType != RACE_TYPE_ONE_WAY) {
    throw DataFormatError("raceType must be 0 or 1");
  }
  // The race turns the scene name into the track name, and the screens build the same keys from the id.
  if (c.sceneName != "Track" + TrackName(c.courseId)) {
    throw DataFormatError("sceneName \"" + c.sceneName + "\" does not match courseId " +
                          std::to_string(c.courseId));
  }
  return c;
}

}  // namespace game
