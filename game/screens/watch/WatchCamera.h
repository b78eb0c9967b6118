#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace game {

// Where the watch screen's camera stands and where it looks.
struct CameraPose {
  glm::vec3 position;
  glm::quat rotation;
};

// The chase view: the race's own camera place, behind and above the mower and turned with it.
CameraPose ChaseCameraPose(const glm::vec3& target, float yawDegrees);

// The free view: the camera circles a target at a distance, turned and tilted by the player.
class OrbitCamera {
 public:
  static constexpr float MIN_PITCH = 8.0f;
  static constexpr float MAX_PITCH = 88.0f;
  static constexpr float MIN_DISTANCE = 3.0f;
  static constexpr float MAX_DISTANCE = 80.0f;

  // Starts from the chase view of a mower facing `yawDegrees`, so switching views does not jump.
  void StartBehind(float yawDegrees);
  // Turns round the target and tilts (degrees); the tilt stays between MIN_PITCH and MAX_PITCH.
  void Orbit(float yawDegrees, float pitchDegrees);
  // Moves in (factor < 1) or out (factor > 1); the distance stays between MIN_ and MAX_DISTANCE.
  void Zoom(float factor);
  CameraPose PoseAround(const glm::vec3& target) const;

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  float distance() const { return distance_; }

 private:
  float yaw_ = 180.0f;
  float pitch_ = 45.0f;
  float distance_ = 12.0f;
};

}  // namespace game
