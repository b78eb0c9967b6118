#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/MasterElement.h"
#include "sim/base/JsonRead.h"

namespace game {

// Master form of a course's catalogue entry. The running game reads courses from the course data table.
struct MasterCourse : MasterElement<int> {
  int grade = 0;
  // Plain data here: the collection keeps its records in file order and does not sort by this
  // value.
  int order = 0;
  std::string courseName;
  std::string courseDescription;
  std::string imagePath;

  MasterCourse() = default;
  MasterCourse(int id, int grade, int order, std::string courseName, std::string courseDescription,
               std::string imagePath)
      : MasterElement(id),
        grade(grade),
        order(order),
        courseName(std::move(courseName)),
        courseDescription(std::move(courseDescription)),
        imagePath(std::move(imagePath)) {}

  // Unlike MasterEvent, no NumberRange is passed for the numbers, so this format declares no
  // limits of its own.
  static MasterCourse FromJson(const nlohmann::json& j) {
    MasterCourse r;
    ReadNumber(j, "id", r.id);
    ReadNumber(j, "grade", r.grade);
    ReadNumber(j, "order", r.order);
    ReadField(j, "courseName", r.courseName);
    ReadField(j, "courseDescription", r.courseDescription);
    ReadField(j, "imagePath", r.imagePath);
    return r;
  }
};

}  // namespace game
