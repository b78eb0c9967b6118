#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A course file that cannot be raced. The message names the file and, where there is one, the line:
// "Courses/Track0003.course:14: unknown cell 'x' in column 7".
class CourseFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace game
