#pragma once

#include <vector>

#include "sim/course/CourseFile.h"
#include "sim/mower/MowerField.h"

namespace sim {

// The field grid of a course file alone, with every grass patch standing: what the server re-drives a
// run over. Cells stand where the game's course scene puts them, centred in their world unit.
class CourseField : public MowerField {
 public:
  explicit CourseField(const game::CourseFile& course);

  FieldCell CellAt(int x, int z) const override;
  glm::vec3 ObstacleCentre(int x, int z) const override;
  void Cut(int x, int z) override;
  // Every patch standing again, as a new race finds it.
  void Regrow();

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<CellKind> kinds_;
  std::vector<bool> cut_;
};

}  // namespace sim
