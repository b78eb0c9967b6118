#pragma once

#include "game/data/CourseProgressDict.h"
#include "game/data/Grade.h"

namespace game {

// The licence grade reached and the status of each course.
class GameProgress {
 public:
  CourseProgressDict courseProgressDict;

  Grade grade() const { return grade_; }

  void Load();
  // Stores the grade and flushes.
  void SetGrade(Grade grade);
  // 0 for a course without an entry.
  int GetStatus(int courseId) const;
  // Stores the whole status map and flushes.
  void SetStatus(int courseId, int status);

 private:
  Grade grade_ = Grade::Invalid;
};

}  // namespace game
