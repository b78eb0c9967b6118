#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/data/CourseProgress.h"

namespace game {

// The status of each course. Stored as JSON:
// {"dict":[{"courseId":1,"status":2},{"courseId":3,"status":1}]} in course id order.
struct CourseProgressDict {
  std::map<int, CourseProgress> dict;

  std::string ToJson() const;
  // Throws DataFormatError (or the JSON library's exception) for text that is not this form.
  static CourseProgressDict FromJson(std::string_view json);
};

}  // namespace game
