/*
 * Checks the camera's conversions between world, screen and viewport space, its picking rays and
 * the choice of the main camera. Expected values are worked out by hand from a pinhole model with
 * a 60 degree vertical field of view, which the tests take from the camera's defaults, on a
 * 1280×720 screen. Screen points count pixels from the bottom-left corner and carry the depth
 * along the view direction in z, which is what lets a point be turned back into world space.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The camera's aspect follows the screen, so the size is fixed here for the pixel values
    // expected below.
    Screen::SetSize(1280, 720);
    object = GameObject::Create("Main Camera");
    camera = object->AddComponent<Camera>();
  }

  Engine engine;
  GameObject* object = nullptr;
  Camera* camera = nullptr;
};

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(CameraTest, WorldToScreenPointProjectsLikeAPinholeAndScreenToWorldUndoesIt) {
  // Half the visible height at distance d is d·tan(fov/2); half the width is that times the aspect.
  const float t = std::tan(glm::radians(30.0f));
  const float aspect = 1280.0f / 720.0f;
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 world;
    glm::vec3 screen;
  };
  // Each case is a camera pose, a world point and its pixel. In the last one the point is 4 units
  // ahead and raised by half of the visible half height 4·t, so it lands half of 360 pixels above
  // the centre: 360 + 180 = 540.
  const Case cases[] = {
      {"straight ahead", {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {640, 360, 10}},
      {"top edge", {0, 0, 0}, {0, 0, 0}, {0, 10 * t, 10}, {640, 720, 10}},
      {"right edge", {0, 0, 0}, {0, 0, 0}, {10 * t * aspect, 0, 10}, {1280, 360, 10}},
      {"bottom-left corner", {0, 0, 0}, {0, 0, 0}, {-5 * t * aspect, -5 * t, 5}, {0, 0, 5}},
      {"home pose", {0, 1, -10}, {0, 0, 0}, {0, 1, 0}, {640, 360, 10}},
      // Turned to face +x, the camera's right is -z.
      {"yawed 90", {0, 0, 0}, {0, 90, 0}, {10, 0, -10 * t * aspect}, {1280, 360, 10}},
      // Pitched down 90, looking at the ground; the top of the screen is +z.
      {"looking down", {0, 20, 0}, {90, 0, 0}, {0, 0, 20 * t}, {640, 720, 20}},
      {"off-centre height", {3, 2, 1}, {0, 0, 0}, {3, 2 + 4 * t * 0.5f, 5}, {640, 540, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    object->transform().setPosition(c.position);
    object->transform().setEulerAngles(c.euler);
    const glm::vec3 screen = camera->WorldToScreenPoint(c.world);
    ExpectNear(screen, c.screen, 0.01f);
    // The computed screen point is fed back, not the expected one, so this checks the round trip
    // alone. Its tolerance is in world units, the one above in pixels.
    ExpectNear(camera->ScreenToWorldPoint(screen), c.world, 1e-3f);
  }
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
  // The sign of z is how a caller can tell that a point is behind the camera, since x and y alone
  // do not show it.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 0, -10}).z, -10.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsAreRelativeToTheScreenButViewportPointsToTheCameraRect) {
  // The rect is in fractions of the screen. The view starts at pixel 640 and is 640 wide, so its
  // centre is at x = 960, and viewport x = 0 maps to screen x = 640.
  camera->rect = {0.5f, 0.0f, 0.5f, 1.0f};  // right half: 640×720, aspect 8:9
  const float t = std::tan(glm::radians(30.0f));
  EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 720.0f);
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {960, 360, 10}, 0.01f);
  ExpectNear(camera->WorldToViewportPoint({10 * t * 640.0f / 720.0f, 0, 10}), {1, 0.5f, 10}, 1e-4f);
  ExpectNear(camera->ViewportToScreenPoint({0, 1, 3}), {640, 720, 3}, 1e-4f);
}

TEST_F(CameraTest, ScaleOnTheCameraObjectDoesNotDistortTheView) {
  // Were the scale part of the view transform, the y factor of 0.5 would move the top-edge point
  // below away from y = 720.
  object->transform().setLocalScale({3, 0.5f, 2});
  ExpectNear(camera->WorldToScreenPoint({0, 0, 10}), {640, 360, 10}, 0.01f);
  const float t = std::tan(glm::radians(30.0f));
  ExpectNear(camera->WorldToScreenPoint({0, 10 * t, 10}), {640, 720, 10}, 0.01f);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughThePointsThatProjectThere) {
  object->transform().setPosition({1, 5, -3});
  object->transform().setEulerAngles({20, -30, 0});
  const glm::vec2 pixel(200, 500);
  const Ray ray = camera->ScreenPointToRay(pixel);
  ExpectNear(ray.origin, {1, 5, -3}, 1e-5f);
  // Several distances are needed to test the ray's direction; one point would not show that the
  // whole ray stays on the pixel.
  for (float distance : {1.0f, 7.0f, 40.0f}) {
    const glm::vec3 onScreen = camera->WorldToScreenPoint(ray.GetPoint(distance));
    EXPECT_NEAR(onScreen.x, pixel.x, 0.05f);
    EXPECT_NEAR(onScreen.y, pixel.y, 0.05f);
  }
}

// The conditions are added one at a time: the tag, the enabled flag, the depth and finally the
// active state of the owning object.
TEST_F(CameraTest, MainIsTheEnabledTaggedCameraOfLowestDepth) {
  EXPECT_EQ(Camera::main(), nullptr) << "untagged";
  object->setTag("MainCamera");
  camera->setEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr) << "disabled";
  camera->setEnabled(true);
  EXPECT_EQ(Camera::main(), camera);

  GameObject* second = GameObject::Create("Second");
  second->setTag("MainCamera");
  auto* other = second->AddComponent<Camera>();
  other->depth = -1;
  EXPECT_EQ(Camera::main(), other);
  // The component itself stays enabled; its inactive object is enough to rule the camera out.
  second->SetActive(false);
  EXPECT_EQ(Camera::main(), camera);
}

}  // namespace
}  // namespace engine
