#include "game/data/CourseData.h"

#include "sim/base/JsonRead.h"

namespace game {

namespace {

// Courses are at most 1,000 cells each way at one unit a cell, so a start lies within that square;
// a start far outside it would put the mower nowhere on the course.
constexpr NumberRange<float> kPositionRange{-1000.0f, 1000.0f};
constexpr NumberRange<float> kAngleRange{-360.0f, 360.0f};
// Scene names hold the id in four digits.
constexpr NumberRange<int> kCourseIdRange{1, 9999};
constexpr NumberRange<int> kUiTypeRange{0, 99};

}  // namespace

CourseData CourseData::FromJson(const nlohmann::json& j) {
  CourseData c;
  int grade = 0;
  ReadNumber(j, "grade", grade);
  if (!IsKnownGrade(grade))
    throw DataFormatError("grade " + std::to_string(grade) + " is not a grade", {std::string("grade")});
  c.grade = static_cast<Grade>(grade);
  ReadField(j, "courseName", c.courseName);
  ReadNumber(j, "courseId", c.courseId, kCourseIdRange);
  ReadField(j, "sceneName", c.sceneName);
  ReadField(j, "courseDestription", c.courseDestription);
  ReadField(j, "imagePath", c.imagePath);
  c.postion = ReadVec3Field(j, "postion", kPositionRange);
  if (!j.contains("vsPosition") || !j["vsPosition"].is_array() || j["vsPosition"].size() != 2) {
    std::vector<DataFormatError::Step> at;
    if (j.contains("vsPosition")) at.emplace_back(std::string("vsPosition"));
    throw DataFormatError("vsPosition must hold the two online start positions", std::move(at));
  }
  for (std::size_t i = 0; i < 2; ++i) {
    try {
      c.vsPosition.push_back(ReadVec3(j["vsPosition"][i], "vsPosition", kPositionRange));
    } catch (const DataFormatError& e) {
      throw e.Within({std::string("vsPosition"), i}, "");
    }
  }
  c.rotation = ReadVec3Field(j, "rotation", kAngleRange);
  ReadNumber(j, "uiType", c.uiType, kUiTypeRange);
  ReadNumber(j, "raceType", c.raceType);
  if (c.raceType != RACE_TYPE_NORMAL && c.raceType != RACE_TYPE_ONE_WAY) {
    throw DataFormatError("raceType must be 0 or 1", {std::string("raceType")});
  }
  // The race turns the scene name into the track name, and the screens build the same keys from the id.
  if (c.sceneName != "Track" + TrackName(c.courseId)) {
    throw DataFormatError(
        "sceneName \"" + c.sceneName + "\" does not match courseId " + std::to_string(c.courseId),
        {std::string("sceneName")});
  }
  return c;
}

}  // namespace game
