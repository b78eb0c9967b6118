#pragma once

#include <string_view>

#include "engine/core/Scene.h"
#include "sim/course/CourseFile.h"

namespace game {

// Builds the engine scene of a course ("Track0001" …) from its course file: the root objects "Main"
// (race controller), "Stage" (field grid, one child per patch) and "Point" (checkpoints and goal).
class CourseSceneBuilder {
 public:
  // Makes every course file loadable by its scene name through the engine's scene manager.
  static void Register();
  // Scene source: false when `name` has no course file, or the file is malformed (logged with its
  // file and line).
  static bool Source(std::string_view name, engine::Scene& scene);
  // Fills `scene` from a parsed course.
  static void Build(const CourseFile& course, engine::Scene& scene);
};

}  // namespace game
