#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Random.h"
#include "game/mower/LawnMower.h"
#include "game/course/Stage.h"

namespace game {

void LawnMower::Collide() {
  Stage* field = stage.get();
  if (field == nullptr) return;

  const glm::vec3 h = GetBoundsSize() * 0.5f;
  const glm::vec3 p = WorldPosition();
  const glm::mat3 axes = glm::mat3_cast(transform().rotation());
  const glm::vec3 r = axes[0];
  const glm::vec3 f = axes[2];
  float x1, x2, z1, z2;
  if (std::abs(r.z) > std::abs(f.z)) {
    x1 = (p + f * h.x).x;
    x2 = (p - f * h.x).x;
    z1 = (p + r * h.z).z;
    z2 = (p - r * h.z).z;
  } else {
    x1 = (p + r * h.x).x;
    x2 = (p - r * h.x).x;
    z1 = (p + f * h.z).z;
    z2 = (p - f * h.z).z;
  }
  // Truncation toward zero, not floor: a corner just outside the grid's low edge lands on row or
  // column 0, so the first row and column stand in for the strip outside them.
  const int ix1 = static_cast<int>(x1);
  const int ix2 = static_cast<int>(x2);
  const int iz1 = static_cast<int>(z1);
  const int iz2 = static_cast<int>(z2);
  const int minX = std::min(ix1, ix2);
  const int maxX = std::max(ix1, ix2);
  const int minZ = std::min(iz1, iz2);
  const int maxZ = std::max(iz1, iz2);

  touchObstacle = false;
  hitPos = glm::vec3(0.0f);
  for (int z = minZ; z <= maxZ; ++z) {
    for (int x = minX; x <= maxX; ++x) ExamineCell(x, z, *field);
  }

  if (touchObstacle) {
    const glm::vec3 away = p - hitPos;
    const float length = std::sqrt(away.x * away.x + away.y * away.y + away.z * away.z);
    // A mower right on a fence cell's centre has no way out along the line; send it back the way it came.
    pushDirection = length > 1e-6f ? away / length : -f;
    // The mower slides off the fence: the part of its motion that runs into the fence is lost, the part
    // along it is kept, so a head-on hit stops it and a glancing one carries it on along the fence. It
    // keeps its heading; the throw out to 1.5 units leaves it clear of the cell at any heading.
    const float into = glm::dot(speed < 0.0f ? -f : f, pushDirection);
    if (into < 0.0f) speed *= std::sqrt(std::max(0.0f, 1.0f - into * into));
  }
}

void LawnMower::ExamineCell(int x, int z, Stage& field) {
  FieldObject* cell = field.GetField(glm::vec3(static_cast<float>(x), 0.0f, static_cast<float>(z)));
  if (cell == nullptr) {
    regist *= lawnMowerData.REGIST_GROUND;
    dustColor = BROWN;
    StopGrassEffect();
    PlayDustEffect();
    status_ |= STATUS_GROUND;
    return;
  }
  const int layer = cell->gameObject()->layer();
  if (layer == grassLayer) {
    dustColor = WHITE;
    if (cell->IsActive()) {
      cell->Cut();
      PlayGrassEffect();
      if (!isStop) {
        grassCut();
      }
      regist *= lawnMowerData.GRASS_BRAKE_COEFF;
    }
  } else if (layer == obstacleLayer) {
    dustColor = WHITE;
    touchObstacle = true;
    hitPos = cell->transform().position();
  } else if (layer == boostGrassLayer && !isAccel) {
    dustColor = WHITE;
    if (cell->IsActive()) DoBoost();
  }
  if (layer == energyGrassLayer) {
    dustColor = WHITE;
    if (cell->IsActive() && !isStop) boostGrassCount = boostGrassMax;
  }
}

void LawnMower::PlayGrassEffect() {
  int c = grassPlayCount;
  if (c % 13 == 0) {
    if (grassEffect) grassEffect->Play();
    c = engine::Random::Range(0, 6);
  }
  grassPlayCount = c + 1;
}

void LawnMower::StopGrassEffect() {
  if (grassEffect && grassEffect->IsPlaying()) grassEffect->Stop();
}

void LawnMower::PlayDustEffect() {
  if (dustEffect0 && dustEffect0->GetStartColor() != dustColor) {
    dustEffect0->SetStartColor(dustColor);
    if (dustEffect1) dustEffect1->SetStartColor(dustColor);
  }
  int c = dustPlayCount;
  if (c % 13 == 0) {
    if (dustEffect0) dustEffect0->Play();
    if (dustEffect1) dustEffect1->Play();
    c = engine::Random::Range(0, 6);
  }
  dustPlayCount = c + 1;
}

void LawnMower::PlayBoostEffect() {
  if (boostEffect && !boostEffect->IsPlaying()) boostEffect->Play();
}

}  // namespace game
