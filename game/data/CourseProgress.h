/*
 * One course's status together with the id it is filed under.
 */
#pragma once

namespace game {

struct CourseProgress {
  int courseId = 0;
  int status = 0;
};

}  // namespace game
