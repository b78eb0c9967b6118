#pragma once

#include <glm/vec4.hpp>

#include "sim/mower/LawnMowerData.h"

namespace game {

// Turns the length of a drift into the colour of its dust: white, then yellow, then red after
// DRIFT_INTERVAL seconds. It runs on real time, so a pause in the middle of a drift ages the colour.
class DriftExpression {
 public:
  static constexpr glm::vec4 DRIFT_FIRST{1.0f, 1.0f, 1.0f, 1.0f};
  static constexpr glm::vec4 DRIFT_MIDDLE{1.0f, 0.92156863f, 0.015686275f, 1.0f};
  static constexpr glm::vec4 DRIFT_DEEP{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr glm::vec4 DRIFT_SPIN{0.0f, 0.0f, 1.0f, 1.0f};

  float start_drift_angle = 0.0f;
  glm::vec4 currentColor = DRIFT_FIRST;
  float driftTime = 0.0f;
  float regist = 0.0f;

  void Init(const LawnMowerData& data);
  void Setup(float startDriftAngle);
  // Called every step that drifts; only the first of a run records the start time.
  void BeginDrift();
  // Called every step that does not drift.
  void EndDrift();
  glm::vec4 GetColor() const;
  float GetRegist() const;
  glm::vec4 GetSpin() const { return DRIFT_SPIN; }

 private:
  LawnMowerData lawnMowerData_;
};

}  // namespace game
