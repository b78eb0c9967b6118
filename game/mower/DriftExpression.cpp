/*
 * Remembers the real-time moment a drift began and blends the dust colour from the time passed
 * since then. BeginDrift has to run before GetColor, and a driftTime of zero marks that no drift
 * is running.
 */
#include "game/mower/DriftExpression.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace game {

void DriftExpression::Init(const LawnMowerData& data) {
  lawnMowerData_ = data;
}

void DriftExpression::Setup(float startDriftAngle) {
  start_drift_angle = startDriftAngle;
  currentColor = DRIFT_FIRST;
}

void DriftExpression::BeginDrift() {
  if (driftTime > 0.0f) return;
  driftTime = static_cast<float>(engine::Time::realtimeSinceStartup());
  regist = 0.0f;
}

void DriftExpression::EndDrift() {
  driftTime = 0.0f;
  regist = 0.0f;
}

glm::vec4 DriftExpression::GetColor() const {
  const float elapsed = static_cast<float>(engine::Time::realtimeSinceStartup()) - driftTime;
  const float k = std::clamp(elapsed / lawnMowerData_.DRIFT_INTERVAL, 0.0f, 1.0f);
  // With an interval of 2 seconds, 0.5 seconds give k = 0.25 and u = 0.5, halfway from first to
  // middle.
  if (k < 0.5f) {
    const float u = 2.0f * k;
    return DRIFT_FIRST * (1.0f - u) + DRIFT_MIDDLE * u;
  }
  const float u = (k - 0.5f) * 2.0f;
  return DRIFT_MIDDLE * (1.0f - u) + DRIFT_DEEP * u;
}

float DriftExpression::GetRegist() const {
  return 1.0f - regist * lawnMowerData_.STEERING_DRIFT_REGIST_COEFF;
}

}  // namespace game
