#include "game/data/GradeData.h"

#include "sim/base/JsonRead.h"

namespace game {

GradeData GradeData::FromJson(const nlohmann::json& j) {
  GradeData g;
  int grade = 0;
  ReadNumber(j, "grade", grade);
  // Checked before the cast: 200 becomes Silver, 150 is refused.
  if (!IsKnownGrade(grade))
    throw DataFormatError("grade " + std::to_string(grade) + " is not a grade", {std::string("grade")});
  g.grade = static_cast<Grade>(grade);
  ReadNumber(j, "courseId", g.courseId, NumberRange<int>{1, 9999});
  ReadField(j, "openDate", g.openDate);
  ReadField(j, "closeDate", g.closeDate);
  return g;
}

}  // namespace game
