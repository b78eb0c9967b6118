#include "sim/course/CourseField.h"

namespace sim {

namespace {

CellKind KindOf(char c) {
  switch (c) {
    case game::CourseFile::GRASS:
      return CellKind::Grass;
    case game::CourseFile::BOOST_GRASS:
      return CellKind::BoostGrass;
    case game::CourseFile::ENERGY_GRASS:
      return CellKind::EnergyGrass;
    case game::CourseFile::FENCE:
      return CellKind::Obstacle;
    default:
      // Bare ground and the decorative tiles hold no field object: bare ground to a mower.
      return CellKind::Ground;
  }
}

}  // namespace

CourseField::CourseField(const game::CourseFile& course) : width_(course.width), height_(course.height) {
  kinds_.reserve(static_cast<size_t>(width_) * static_cast<size_t>(height_));
  for (int z = 0; z < height_; ++z)
    for (int x = 0; x < width_; ++x) kinds_.push_back(KindOf(course.CellAt(x, z)));
  cut_.assign(kinds_.size(), false);
}

FieldCell CourseField::CellAt(int x, int z) const {
  FieldCell cell;
  if (x < 0 || z < 0 || x >= width_ || z >= height_) return cell;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(width_);
  cell.kind = kinds_[i];
  if (cell.kind == CellKind::Ground) return cell;
  cell.active = !cut_[i];
  return cell;
}

glm::vec3 CourseField::ObstacleCentre(int x, int z) const {
  return glm::vec3(static_cast<float>(x) + 0.5f, 0.0f, static_cast<float>(z) + 0.5f);
}

void CourseField::Cut(int x, int z) {
  if (x < 0 || z < 0 || x >= width_ || z >= height_) return;
  const size_t i = static_cast<size_t>(x) + static_cast<size_t>(z) * static_cast<size_t>(width_);
  if (kinds_[i] == CellKind::Grass) cut_[i] = true;
}

void CourseField::Regrow() {
  cut_.assign(kinds_.size(), false);
}

}  // namespace sim
