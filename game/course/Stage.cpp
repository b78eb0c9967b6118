#include "game/course/Stage.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "game/course/FieldLayers.h"

namespace game {

// 350 objects give 3. The result is never 0, which the modulo in BuildFieldsSequence relies on.
int Stage::YieldInterval(int total) {
  return total <= 100 ? 2 : total / 100;
}

void Stage::Set(int w, int h, float s) {
  width = w;
  height = h;
  size = s;
}

void Stage::BeginBuild(glm::vec3 c, int w, int h, float s) {
  for (FieldObject* f : fields_) {
    if (f != nullptr) f->stage_ = nullptr;
  }
  center = c;
  Set(w, h, s);
  timeLimit = TIME_LIMIT;
  grassCount = 0;
  fields_.assign(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), nullptr);
}

void Stage::AddListed(size_t index) {
  FieldObject* object = fieldObjectList[index].get();
  if (object == nullptr) return;
  if (object->gameObject()->layer() == FieldLayers::GRASS_LAYER) grassCount += 1;
  object->Init();
  object->CalculateIndex();
  // A patch outside the grid cannot be looked up; courses keep every patch inside, and the parser
  // rejects anything else, so this only guards hand-built scenes.
  if (object->tileX < 0 || object->tileY < 0 || object->tileX >= width || object->tileY >= height) return;
  FieldObject*& cell = fields_[static_cast<size_t>(object->tileX + object->tileY * width)];
  // When two objects share a cell the later one wins, and the earlier one is detached from the
  // stage.
  if (cell != nullptr) cell->stage_ = nullptr;
  cell = object;
  object->stage_ = this;
}

engine::Sequence Stage::BuildFieldsSequence(glm::vec3 c, int w, int h, float s, ProgressReporter nowLoading) {
  BeginBuild(c, w, h, s);
  const int total = static_cast<int>(fieldObjectList.size());
  const int interval = YieldInterval(total);
  for (int i = 0; i < total; ++i) {
    AddListed(static_cast<size_t>(i));
    const int percent = static_cast<int>(static_cast<float>(i) / static_cast<float>(total) * 100.0f);
    if (i % interval == 0) {
      if (nowLoading) nowLoading(percent);
      co_await engine::NextFrameIfBudgetSpent();
    }
  }
}

void Stage::BuildFields(glm::vec3 c, int w, int h, float s) {
  BeginBuild(c, w, h, s);
  for (size_t i = 0; i < fieldObjectList.size(); ++i) AddListed(i);
}

FieldObject* Stage::GetField(const glm::vec3& pos) const {
  return Get(static_cast<int>(std::floor(pos.x)), static_cast<int>(std::floor(pos.z)));
}

sim::FieldCell Stage::CellAt(int x, int z) const {
  sim::FieldCell cell;
  FieldObject* object = Get(x, z);
  if (object == nullptr) return cell;
  cell.active = object->IsActive();
  switch (object->gameObject()->layer()) {
    case FieldLayers::GRASS_LAYER:
      cell.kind = sim::CellKind::Grass;
      break;
    case FieldLayers::BOOST_GRASS_LAYER:
      cell.kind = sim::CellKind::BoostGrass;
      break;
    case FieldLayers::ENERGY_GRASS_LAYER:
      cell.kind = sim::CellKind::EnergyGrass;
      break;
    case FieldLayers::OBSTACLE_LAYER:
      cell.kind = sim::CellKind::Obstacle;
      break;
    default:
      cell.kind = sim::CellKind::Other;
      break;
  }
  return cell;
}

glm::vec3 Stage::ObstacleCentre(int x, int z) const {
  // Only a fence's centre is ever asked for: working out the world position of every cell a mower
  // passes over was a good part of its step.
  const FieldObject* object = Get(x, z);
  return object != nullptr ? object->transform().position() : glm::vec3(0.0f);
}

void Stage::Cut(int x, int z) {
  if (FieldObject* object = Get(x, z)) object->Cut();
}

FieldObject* Stage::Get(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return nullptr;
  const size_t index = static_cast<size_t>(x + y * width);
  // Set can change width and height without resizing fields_, so the index is checked as well.
  return index < fields_.size() ? fields_[index] : nullptr;
}

void Stage::Forget(FieldObject* object) {
  if (object->tileX < 0 || object->tileY < 0 || object->tileX >= width || object->tileY >= height) return;
  FieldObject*& cell = fields_[static_cast<size_t>(object->tileX + object->tileY * width)];
  // The cell may hold a different object if the tile indices were recalculated after the build.
  if (cell == object) cell = nullptr;
}

void Stage::OnDestroy() {
  for (FieldObject* f : fields_) {
    if (f != nullptr) f->stage_ = nullptr;
  }
  fields_.clear();
}

}  // namespace game
