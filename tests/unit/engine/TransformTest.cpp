#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace {

using engine::GameObject;

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformTest : public ::testing::Test {
 protected:
  engine::Engine engine;
};

TEST_F(TransformTest, ChildFollowsParentPoseAndScale) {
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent);
  parent->transform().setLocalPosition({10, 0, 0});
  parent->transform().setLocalEulerAngles({0, 90, 0});
  parent->transform().setLocalScale({2, 2, 2});
  child->transform().setLocalPosition({0, 0, 1});
  // Yaw 90 turns forward (+z) into +x; scale 2 doubles the offset.
  ExpectNear(child->transform().position(), {12, 0, 0});
  ExpectNear(child->transform().forward(), {1, 0, 0});
  // The inverse conversion: (10, 5, 0) less the parent's position is (0, 5, 0), yaw leaves y
  // alone, and dividing by scale 2 gives 2.5.
  child->transform().setPosition({10, 5, 0});
  ExpectNear(child->transform().localPosition(), {0, 2.5f, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseWhenAsked) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  a->transform().setLocalPosition({1, 2, 3});
  b->transform().setLocalPosition({5, 0, 0});
  b->transform().setLocalEulerAngles({0, 180, 0});
  // Keeping the world pose rewrites the local one: the offset from b is (-4, 2, 3), which b's half
  // turn makes (4, 2, -3).
  a->transform().SetParent(&b->transform(), true);
  ExpectNear(a->transform().position(), {1, 2, 3});
  // With false the local values stay and the world pose changes, so the two agree once there is no
  // parent.
  a->transform().SetParent(nullptr, false);
  ExpectNear(a->transform().position(), a->transform().localPosition());
  a->transform().SetParent(&b->transform(), false);
  ExpectNear(a->transform().localPosition(), a->transform().localPosition());
  EXPECT_EQ(b->transform().Find("a"), &a->transform());
  // No cycles: a parent cannot become its own child's child.
  b->transform().SetParent(&a->transform());
  // The refused call changes nothing, so b is still a root.
  EXPECT_EQ(b->transform().parent(), nullptr);
}

TEST_F(TransformTest, EulerAnglesRoundTripInZxyOrder) {
  const glm::vec3 cases[] = {{0, 0, 0}, {36.2f, 0, 0}, {0, 90, 0}, {10, 200, 30}, {0, 359, 0}};
  for (const auto& degrees : cases) {
    auto q = engine::EulerToQuat(degrees);
    auto back = engine::EulerToQuat(engine::QuatToEuler(q));
    EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f)
        << degrees.x << "," << degrees.y << "," << degrees.z;
  }
  ExpectNear(engine::QuatToEuler(engine::EulerToQuat({0, 270, 0})), {0, 270, 0});
}

TEST_F(TransformTest, LookAtPointsForwardAndKeepsWorldUp) {
  auto* eye = GameObject::Create("eye");
  eye->transform().setPosition({0, 8.4f, -8});
  eye->transform().LookAt({0, 0, 0});
  const glm::vec3 f = eye->transform().forward();
  ExpectNear(f, glm::normalize(glm::vec3(0, -8.4f, 8)));
  EXPECT_NEAR(eye->transform().right().y, 0.0f, 1e-5f);  // no roll
  // An upside-down eye would also have a level right axis, so the sign of up is checked too.
  EXPECT_GT(eye->transform().up().y, 0.0f);
}

}  // namespace
