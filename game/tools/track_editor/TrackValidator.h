#pragma once

#include <array>
#include <string>

#include "sim/course/CourseFile.h"

namespace game::track_editor {

// Whether a course can be raced, found out by driving it.
struct Validation {
  bool raceable = false;
  int laps = 0;
  std::array<float, 3> lapTimes{0.0f, 0.0f, 0.0f};
  float total = 0.0f;  // seconds; for cut-all the seconds driven
  bool cutAll = false;
  int score = 0;
  int scoreMax = 0;
  std::string reason;  // in plain words, when it cannot be raced
};

struct ValidationOptions {
  // Simulated seconds after which the autopilot gives the course up.
  float giveUpAfter = 240.0f;
  // The scene name the course is raced under while it is checked.
  std::string sceneName = "EditorCourse";
};

// Checks the layout first (grass to mow, start line and checkpoints on drivable cells, the way between
// them not shut by fences), then has the autopilot race the course headless in the running engine and
// reports the lap times. The data tables are loaded when nobody has. The course record used for the
// run is taken out of the course table again afterwards; adding and removing it moves the table's
// records, so nothing may hold a course record across the call (the command line holds none).
Validation ValidateCourse(const CourseFile& course, const ValidationOptions& options = {});

// The layout checks alone; an empty string when they pass.
std::string CheckLayout(const CourseFile& course);

// "Lap 1: 00:12:34 ..." or "cannot be raced: <reason>", one line each.
std::string DescribeValidation(const Validation& v);

}  // namespace game::track_editor
