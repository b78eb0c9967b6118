#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "game/screens/watch/WatchCamera.h"

namespace {

using game::OrbitCamera;

glm::vec3 Forward(const glm::quat& q) {
  return q * glm::vec3(0.0f, 0.0f, 1.0f);
}

// The chase view is the race camera's: behind the mower, above it, and looking ahead and down.
TEST(WatchCamera, ChaseSitsBehindAndAboveTheMower) {
  const glm::vec3 mower{10.0f, 0.0f, 20.0f};
  for (float yaw : {0.0f, 90.0f, 200.0f}) {
    SCOPED_TRACE(yaw);
    const game::CameraPose pose = game::ChaseCameraPose(mower, yaw);
    const glm::vec3 heading{std::sin(glm::radians(yaw)), 0.0f, std::cos(glm::radians(yaw))};
    EXPECT_NEAR(pose.position.y, 8.4f, 1e-4f);
    EXPECT_NEAR(glm::dot(pose.position - mower, heading), -8.0f, 1e-4f);
    const glm::vec3 look = Forward(pose.rotation);
    EXPECT_GT(glm::dot(look, heading), 0.5f);
    EXPECT_LT(look.y, -0.5f);
  }
}

// The free camera always looks at its target from its distance; the tilt and the distance stay inside
// their limits however far the player drags or zooms; it starts where the chase view stood.
TEST(WatchCamera, OrbitLooksAtTheTargetWithinItsLimits) {
  const glm::vec3 target{4.0f, 0.0f, -2.0f};
  OrbitCamera orbit;
  orbit.StartBehind(90.0f);
  const game::CameraPose start = orbit.PoseAround(target);
  const game::CameraPose chase = game::ChaseCameraPose(target, 90.0f);
  EXPECT_NEAR(glm::distance(start.position, chase.position), 0.0f, 1e-3f);

  struct Move {
    float yaw, pitch, zoom;
    float wantPitch, wantDistance;  // < 0: not checked
  };
  const float startDistance = orbit.distance();
  for (const Move m : {Move{30.0f, 0.0f, 1.0f, -1.0f, startDistance}, Move{0.0f, 500.0f, 1.0f, 88.0f, -1.0f},
                       Move{0.0f, -500.0f, 1.0f, 8.0f, -1.0f}, Move{-720.0f, 10.0f, 100.0f, 18.0f, 80.0f},
                       Move{0.0f, 0.0f, 0.0001f, -1.0f, 3.0f}}) {
    orbit.Orbit(m.yaw, m.pitch);
    orbit.Zoom(m.zoom);
    if (m.wantPitch >= 0.0f) EXPECT_FLOAT_EQ(orbit.pitch(), m.wantPitch);
    if (m.wantDistance >= 0.0f) EXPECT_NEAR(orbit.distance(), m.wantDistance, 1e-3f);
    const game::CameraPose pose = orbit.PoseAround(target);
    EXPECT_NEAR(glm::distance(pose.position, target), orbit.distance(), 1e-3f);
    const glm::vec3 toTarget = glm::normalize(target - pose.position);
    EXPECT_NEAR(glm::dot(Forward(pose.rotation), toTarget), 1.0f, 1e-4f);
    // Up stays up: the camera never rolls.
    EXPECT_NEAR((pose.rotation * glm::vec3(1.0f, 0.0f, 0.0f)).y, 0.0f, 1e-4f);
  }
}

}  // namespace
