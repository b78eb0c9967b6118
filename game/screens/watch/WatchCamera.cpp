#include "game/screens/watch/WatchCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace game {

namespace {

// The race camera's place under the mower (see Utility::SetRaceCamera).
constexpr glm::vec3 CHASE_OFFSET{0.0f, 8.4f, -8.0f};
constexpr float CHASE_PITCH = 36.2f;

}  // namespace

CameraPose ChaseCameraPose(const glm::vec3& target, float yawDegrees) {
  const glm::quat turn = engine::EulerToQuat({0.0f, yawDegrees, 0.0f});
  return {target + turn * CHASE_OFFSET, turn * engine::EulerToQuat({CHASE_PITCH, 0.0f, 0.0f})};
}

void OrbitCamera::StartBehind(float yawDegrees) {
  yaw_ = yawDegrees + 180.0f;
  pitch_ = glm::degrees(std::atan2(CHASE_OFFSET.y, -CHASE_OFFSET.z));
  distance_ = std::hypot(CHASE_OFFSET.y, CHASE_OFFSET.z);
}

void OrbitCamera::Orbit(float yawDegrees, float pitchDegrees) {
  yaw_ = std::fmod(yaw_ + yawDegrees, 360.0f);
  pitch_ = std::clamp(pitch_ + pitchDegrees, MIN_PITCH, MAX_PITCH);
}

void OrbitCamera::Zoom(float factor) {
  if (!(factor > 0.0f)) return;
  distance_ = std::clamp(distance_ * factor, MIN_DISTANCE, MAX_DISTANCE);
}

CameraPose OrbitCamera::PoseAround(const glm::vec3& target) const {
  const float yaw = glm::radians(yaw_);
  const float pitch = glm::radians(pitch_);
  const glm::vec3 away{std::cos(pitch) * std::sin(yaw), std::sin(pitch), std::cos(pitch) * std::cos(yaw)};
  const glm::vec3 position = target + away * distance_;
  // Looking from the camera at the target, with the world's up kept up.
  // (forward is +z; right = up × forward in this left-handed frame, as Transform::LookAt builds it).
  const glm::vec3 forward = -away;
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
  const glm::vec3 up = glm::cross(forward, right);
  return {position, glm::quat_cast(glm::mat3(right, up, forward))};
}

}  // namespace game
