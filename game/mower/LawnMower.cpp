#include "game/mower/LawnMower.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "game/mower/EmitterState.h"
#include "game/mower/PlayerTuning.h"
#include "game/course/FieldLayers.h"

namespace game {

namespace {

// Sequences run once per rendered frame and step with the frame's time, even when they were started
// from inside a fixed step.
float FrameDeltaTime() {
  return engine::Engine::Current().time().deltaTime;
}

}  // namespace

void LawnMower::Awake() {
  FieldLayers::Define();
  boostGrassLayer = engine::Layers::NameToLayer(FieldLayers::BOOST_GRASS);
  grassLayer = engine::Layers::NameToLayer(FieldLayers::GRASS);
  energyGrassLayer = engine::Layers::NameToLayer(FieldLayers::ENERGY_GRASS);
  obstacleLayer = engine::Layers::NameToLayer(FieldLayers::OBSTACLE);
  if (!grassEffect) grassEffect = std::make_shared<EmitterState>();
  if (!dustEffect0) dustEffect0 = std::make_shared<EmitterState>();
  if (!dustEffect1) dustEffect1 = std::make_shared<EmitterState>();
  if (!boostEffect) boostEffect = std::make_shared<EmitterState>();
  if (!bodyTransform) {
    engine::Transform* body = transform().Find("Body");
    bodyTransform = body ? body->gameObject() : engine::GameObject::Create("Body", gameObject());
  }
}

void LawnMower::Setup(const LawnMowerData& data, bool connect, bool showMessage) {
  Setup(data, PlayerTuningLevels(), connect, showMessage);
}

void LawnMower::Setup(const LawnMowerData& data, TuningLevels levels, bool connect, bool showMessage) {
  isConnect = connect;
  isShowMessage = showMessage;
  lawnMowerData = data;
  levels_ = levels;
  tuningData = TuningData();
  tuningData.Init(data, levels);
  drift.Init(data);
  isDrift = false;
  isBrake = false;
  isBack = false;
  isRightSteering = false;
  isLeftSteering = false;
  initialAngle = 0.0f;
  additionAngle = 0.0f;
  steeringAngle = 0.0f;
  isStop = true;
  boostGrassCount = 0;
  boostTime = 0.0f;
  isAccel = false;
  speedMax = tuningData.GetSpeedMax();
}

void LawnMower::Reset() {
  // The levels of this race's set-up: tuning cannot change during a race.
  Setup(lawnMowerData, levels_, isConnect, false);
  StartSequence(RunAfterGoal());
}

void LawnMower::Clear() {
  isDrift = false;
  isBrake = false;
  isBack = false;
  isRightSteering = false;
  isLeftSteering = false;
}

void LawnMower::PushAccel() {
  if (boostGrassCount < boostGrassMax) return;
  boostGrassCount = 0;
  DoBoost();
}

void LawnMower::PushSteering(float ang) {
  // A short wobble of the thumb is not a drag; only a drag wider than 10 pixels steers harder.
  if (!isBrake && std::abs(ang) > 10.0f) additionAngle = tuningData.GetSteeringDriftAdd();
}

void LawnMower::ReleaseRightSteering() {
  isDrift = false;
  isRightSteering = false;
  additionAngle = 0.0f;
}

void LawnMower::ReleaseLeftSteering() {
  isDrift = false;
  isLeftSteering = false;
  additionAngle = 0.0f;
}

float LawnMower::GetAngleY() const {
  const engine::GameObject* body = bodyTransform.get();
  return body ? body->transform().eulerAngles().y : transform().eulerAngles().y;
}

glm::vec3 LawnMower::GetBoundsSize() const {
  // The world-aligned box around the body box as the body is turned, steering yaw included: each world
  // axis gets the box's three edges projected onto it.
  const engine::GameObject* body = bodyTransform.get();
  const glm::mat3 m = glm::mat3_cast(body != nullptr ? body->transform().rotation() : transform().rotation());
  return glm::abs(m[0]) * colliderSize.x + glm::abs(m[1]) * colliderSize.y + glm::abs(m[2]) * colliderSize.z;
}

void LawnMower::DoBoost() {
  isAccel = true;
  boostTime = boostTimeMax;
  speedMax = tuningData.GetBoostSpeedMax();
  PlayBoostEffect();
  if (isLocallyControlled && isConnect) radialBlurStrength = radialBlurTension;
}

void LawnMower::FixedUpdate() {
  FixedStep(engine::Time::fixedDeltaTime());
}

void LawnMower::FixedStep(float dt) {
  if (isStop) return;
  if (!isLocallyControlled && isConnect) {
    FollowStream(dt);
    return;
  }
  regist = 1.0f;
  status_ = 0;
  Collide();
  UpdateVelocity(dt);
  UpdateSteering(dt);
  speed *= regist;
  UpdateRotation();
  UpdatePosition(dt);
}

void LawnMower::UpdateVelocity(float dt) {
  if (isAccel) UpdateBoost(dt);
  if (isBrake) {
    speed *= lawnMowerData.BRAKE_COEFF;
  } else if (!isBack) {
    // The throttle is always open: there is no accelerator, only the boost.
    speed += (isAccel ? lawnMowerData.BOOST_SPEED_ADD : 0.0f) + tuningData.GetSpeedAdd();
  }
  if (std::abs(static_cast<double>(speed)) < 0.01) {
    speed = 0.0f;
  } else if (speed > speedMax) {
    speed = speedMax;
  } else if (speed < lawnMowerData.BACK_SPEED_MAX) {
    speed = lawnMowerData.BACK_SPEED_MAX;
  }
}

void LawnMower::UpdateBoost(float dt) {
  if (boostTime > 0.0f) {
    status_ |= STATUS_BOOST;
    radialBlurStrength = boostTime * radialBlurTension;
  } else {
    isAccel = false;
    radialBlurStrength = 0.0f;
    StartSequence(DownSpeed());
  }
  boostTime -= dt;
}

void LawnMower::UpdateSteering(float dt) {
  // Both thumbs down is the brake, and it holds the wheel where it is.
  isBrake = isLeftSteering && isRightSteering;
  if (!isBrake) {
    const float increment = tuningData.GetSteeringAdd() + additionAngle;
    if (isLeftSteering) steeringAngle -= increment;
    if (isRightSteering) steeringAngle += increment;
  }
  if (!isLeftSteering && !isRightSteering) steeringAngle *= lawnMowerData.STEERING_REGIST_COEFF;

  const float limit = isDrift ? tuningData.GetSteeringDriftAngleMax() : tuningData.GetSteeringAngleMax();
  if (std::abs(steeringAngle) < 0.001f) {
    steeringAngle = 0.0f;
  } else if (steeringAngle > limit) {
    steeringAngle = limit;
  } else if (steeringAngle < -limit) {
    steeringAngle = -limit;
  }

  const engine::Transform& t = transform();
  const glm::quat turn = glm::angleAxis(glm::radians(dt * steeringAngle), t.up());
  direction = glm::normalize(turn * t.forward());

  if (engine::GameObject* body = bodyTransform.get())
    body->transform().setLocalRotation(
        glm::angleAxis(glm::radians(steeringAngle), glm::vec3(0.0f, 1.0f, 0.0f)));

  const float driftAngle = tuningData.GetSteeringRegistAngle();
  if (std::abs(steeringAngle) > driftAngle && std::abs(speed) > tuningData.GetSteeringRegistSpeed()) {
    drift.BeginDrift();
    const float r = std::clamp(
        (std::abs(steeringAngle) - driftAngle) / (tuningData.GetSteeringDriftAngleMax() - driftAngle), 0.0f,
        1.0f);
    dustColor = drift.GetColor();
    PlayDustEffect();
    status_ |= STATUS_DRIFT;
    regist *= 1.0f - r * r * r * lawnMowerData.STEERING_DRIFT_REGIST_COEFF;
  } else {
    drift.EndDrift();
  }
}

glm::vec3 LawnMower::WorldPosition() const {
  const engine::Transform& t = transform();
  return t.parent() == nullptr ? t.localPosition() : t.position();
}

void LawnMower::UpdateRotation() {
  // Look at (position + direction) with the world up kept: the same basis the engine's LookAt builds,
  // without going through the world matrix for the position it would subtract again.
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (glm::dot(direction, direction) < 1e-12f) return;
  const glm::vec3 dir = glm::normalize(direction);
  if (std::abs(dir.y) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = glm::normalize(glm::cross(up, dir));
  const glm::vec3 realUp = glm::cross(dir, right);
  transform().setRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

void LawnMower::UpdatePosition(float dt) {
  engine::Transform& t = transform();
  if (touchObstacle) {
    // Thrown out to 1.5 units from the fence cell's centre, still heading where it was going.
    t.setPosition(hitPos + pushDirection * 1.5f);
  }
  t.setPosition(WorldPosition() + direction * (dt * speed));
}

engine::Sequence LawnMower::DownSpeed() {
  const float boostMax = tuningData.GetBoostSpeedMax();
  const float normalMax = tuningData.GetSpeedMax();
  float t = 0.0f;
  do {
    speedMax = (1.0f - t * 0.5f) * boostMax + t * 0.5f * normalMax;
    t += FrameDeltaTime();
    co_await engine::NextFrame();
  } while (t < 2.0f);
  speedMax = normalMax;
}

engine::Sequence LawnMower::RunAfterGoal() {
  // The fixed step is halted, so this glide moves the mower alone: no cells are examined.
  float t = 0.0f;
  do {
    const float dt = FrameDeltaTime();
    t += dt;
    transform().setPosition(WorldPosition() + direction * (dt * speed));
    co_await engine::NextFrame();
  } while (t < 1.0f);
  while (t < 3.0f) {
    const float dt = FrameDeltaTime();
    t += dt;
    transform().setPosition(WorldPosition() + direction * (dt * speed * (1.0f - t / 3.0f)));
    co_await engine::NextFrame();
  }
}

}  // namespace game
