#pragma once

#include <functional>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/course/FieldObject.h"
#include "sim/mower/MowerField.h"

namespace game {

// The field grid of a course: one cell per world unit, x along columns and z along rows. The course
// lists its field objects; building the grid puts each into its cell, counts the grass and makes every
// patch uncut again, so a course scene can be raced again after a retry.
class Stage : public engine::Component, public sim::MowerField {
 public:
  // Receives the build progress in percent each time the build lets a frame pass.
  using ProgressReporter = std::function<void(int percent)>;

  static constexpr float TIME_LIMIT = 120.0f;

  glm::vec3 center{0.0f};
  int width = 0;
  int height = 0;
  float size = 1.0f;
  std::vector<engine::Ref<FieldObject>> fieldObjectList;
  int grassCount = 0;
  float timeLimit = 0.0f;

  // Builds the grid over several frames, reporting progress through `nowLoading` (may be empty).
  engine::Sequence BuildFieldsSequence(glm::vec3 c, int w, int h, float s, ProgressReporter nowLoading);
  // The same build in one go, for tools that have no loading screen to keep moving.
  void BuildFields(glm::vec3 c, int w, int h, float s);

  // The object in the cell of a world position, or null for an empty cell or one outside the grid.
  FieldObject* GetField(const glm::vec3& pos) const;
  void Set(int w, int h, float s);

  // The grid as the mower's motion model reads it: each cell's kind from its object's layer.
  sim::FieldCell CellAt(int x, int z) const override;
  glm::vec3 ObstacleCentre(int x, int z) const override;
  void Cut(int x, int z) override;

  // Frames the build waits between batches: every second object up to 100, else a hundredth.
  static int YieldInterval(int total);

 protected:
  void OnDestroy() override;

 private:
  friend class FieldObject;

  FieldObject* Get(int x, int y) const;
  void BeginBuild(glm::vec3 c, int w, int h, float s);
  void AddListed(size_t index);
  void Forget(FieldObject* object);

  std::vector<FieldObject*> fields_;  // width × height, column-major by row: x + y * width
};

}  // namespace game
