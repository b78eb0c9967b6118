#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "game/data/Grade.h"

namespace game {

// Which licence grade a course belongs to.
struct GradeData {
  Grade grade = Grade::Invalid;
  int courseId = 0;
  std::string openDate;
  std::string closeDate;

  static GradeData FromJson(const nlohmann::json& j);
};

}  // namespace game
