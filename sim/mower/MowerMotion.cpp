#include "sim/mower/MowerMotion.h"

#include <algorithm>
#include <cmath>

#include "sim/mower/StepMath.h"

namespace sim {

void MowerMotion::SetupMotion(const game::LawnMowerData& data, game::TuningLevels levels) {
  lawnMowerData = data;
  tuningData = game::TuningData();
  tuningData.Init(data, levels);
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
  boostPressed_ = false;
  downSpeeding_ = false;
  downSpeedTime_ = 0.0f;
  speedMax = tuningData.GetSpeedMax();
}

void MowerMotion::Place(const glm::vec3& at, const glm::quat& heading) {
  position = at;
  rotation = heading;
  bodyRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
  direction = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  speed = 0.0f;
  regist = 1.0f;
  touchObstacle = false;
  pushDirection = glm::vec3(0.0f);
  hitPos = glm::vec3(0.0f);
  status_ = 0;
}

StepInput MowerMotion::CurrentInput() const {
  StepInput in;
  if (isLeftSteering) in.bits |= StepInput::LEFT;
  if (isRightSteering) in.bits |= StepInput::RIGHT;
  if (isDrift) in.bits |= StepInput::DRIFT;
  if (additionAngle != 0.0f) in.bits |= StepInput::WIDE;
  if (isBack) in.bits |= StepInput::BACK;
  if (boostPressed_) in.bits |= StepInput::BOOST;
  if (isBrake) in.bits |= StepInput::BRAKE;
  return in;
}

void MowerMotion::ApplyInput(StepInput in) {
  isLeftSteering = in.Has(StepInput::LEFT);
  isRightSteering = in.Has(StepInput::RIGHT);
  isDrift = in.Has(StepInput::DRIFT);
  additionAngle = in.Has(StepInput::WIDE) ? tuningData.GetSteeringDriftAdd() : 0.0f;
  isBack = in.Has(StepInput::BACK);
  isBrake = in.Has(StepInput::BRAKE);
  if (in.Has(StepInput::BOOST)) TryBoost();
}

bool MowerMotion::TryBoost() {
  if (boostGrassCount < boostGrassMax) return false;
  boostGrassCount = 0;
  boostPressed_ = true;
  DoBoost();
  return true;
}

void MowerMotion::DoBoost() {
  isAccel = true;
  boostTime = boostTimeMax;
  speedMax = tuningData.GetBoostSpeedMax();
  downSpeeding_ = false;
  OnBoostStart();
}

StepInput MowerMotion::MotionStep(float dt) {
  const StepInput consumed = CurrentInput();
  boostPressed_ = false;
  regist = 1.0f;
  status_ = 0;
  // The wheel and the heading follow from the controls and the heading alone, nothing the cells do, so
  // they are worked out first: their chain of square roots and divisions then runs while the cells are
  // looked at. They are taken on at the same points of the step as ever.
  const Heading next = NextHeading(dt);
  Collide();
  UpdateVelocity(dt);
  UpdateSteering(next);
  speed *= regist;
  if (next.turned) rotation = next.rotation;
  UpdatePosition(dt);
  return consumed;
}

void MowerMotion::UpdateVelocity(float dt) {
  if (downSpeeding_) {
    const float boostMax = tuningData.GetBoostSpeedMax();
    const float normalMax = tuningData.GetSpeedMax();
    speedMax = (1.0f - downSpeedTime_ * 0.5f) * boostMax + downSpeedTime_ * 0.5f * normalMax;
    downSpeedTime_ += dt;
    if (downSpeedTime_ >= 2.0f) {
      speedMax = normalMax;
      downSpeeding_ = false;
    }
  }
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

void MowerMotion::UpdateBoost(float dt) {
  if (boostTime > 0.0f) {
    status_ |= STATUS_BOOST;
    OnBoosting(boostTime);
  } else {
    isAccel = false;
    OnBoostEnd();
    // The top speed eases back from the boost's to the normal one, step by step.
    downSpeeding_ = true;
    downSpeedTime_ = 0.0f;
  }
  boostTime -= dt;
}

MowerMotion::Heading MowerMotion::NextHeading(float dt) {
  Heading next;
  // Both thumbs down is the brake, and it holds the wheel where it is.
  const bool brake = isLeftSteering && isRightSteering;
  float angle = steeringAngle;
  if (!brake) {
    const float increment = tuningData.GetSteeringAdd() + additionAngle;
    if (isLeftSteering) angle -= increment;
    if (isRightSteering) angle += increment;
  }
  if (!isLeftSteering && !isRightSteering) angle *= lawnMowerData.STEERING_REGIST_COEFF;

  const float limit = isDrift ? tuningData.GetSteeringDriftAngleMax() : tuningData.GetSteeringAngleMax();
  if (std::abs(angle) < 0.001f) {
    angle = 0.0f;
  } else if (angle > limit) {
    angle = limit;
  } else if (angle < -limit) {
    angle = -limit;
  }
  next.steeringAngle = angle;

  const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
  const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::quat turn = turnMemo_.AngleAxisDegrees(dt * angle, up);
  next.direction = Normalize(turn * forward);
  next.bodyRotation = bodyMemo_.AngleAxisDegrees(angle, glm::vec3(0.0f, 1.0f, 0.0f));
  next.turned = LookRotation(next.direction, next.rotation);

  // How hard the mower would drift at this angle; whether it does depends on its speed, later on.
  const float driftAngle = tuningData.GetSteeringRegistAngle();
  next.driftStrength = std::clamp(
      (std::abs(angle) - driftAngle) / (tuningData.GetSteeringDriftAngleMax() - driftAngle), 0.0f, 1.0f);
  const float r = next.driftStrength;
  next.driftRegist = 1.0f - r * r * r * lawnMowerData.STEERING_DRIFT_REGIST_COEFF;
  return next;
}

void MowerMotion::UpdateSteering(const Heading& next) {
  isBrake = isLeftSteering && isRightSteering;
  steeringAngle = next.steeringAngle;
  direction = next.direction;
  bodyRotation = next.bodyRotation;

  const float driftAngle = tuningData.GetSteeringRegistAngle();
  if (std::abs(steeringAngle) > driftAngle && std::abs(speed) > tuningData.GetSteeringRegistSpeed()) {
    status_ |= STATUS_DRIFT;
    regist *= next.driftRegist;
    OnDrift(next.driftStrength);
  } else {
    OnDriftEnd();
  }
}

bool MowerMotion::LookRotation(const glm::vec3& direction, glm::quat& rotation) {
  // Look along the direction with the world up kept: the basis the engine's LookAt builds.
  glm::vec3 up(0.0f, 1.0f, 0.0f);
  if (glm::dot(direction, direction) < 1e-12f) return false;
  const glm::vec3 dir = Normalize(direction);
  if (std::abs(dir.y) > 0.9999f) up = glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right = Normalize(glm::cross(up, dir));
  const glm::vec3 realUp = glm::cross(dir, right);
  rotation = glm::quat_cast(glm::mat3(right, realUp, dir));
  return true;
}

void MowerMotion::UpdateRotation() {
  LookRotation(direction, rotation);
}

void MowerMotion::UpdatePosition(float dt) {
  if (touchObstacle) {
    // Thrown out to 1.5 units from the fence cell's centre, still heading where it was going.
    position = hitPos + pushDirection * 1.5f;
  }
  position += direction * (dt * speed);
}

namespace {

void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    h ^= bytes[i];
    h *= 1099511628211ULL;
  }
}

}  // namespace

uint64_t MowerMotion::StateHash() const {
  uint64_t h = 14695981039346656037ULL;
  const float floats[] = {position.x,     position.y,  position.z,     rotation.w,     rotation.x,
                          rotation.y,     rotation.z,  bodyRotation.w, bodyRotation.x, bodyRotation.y,
                          bodyRotation.z, direction.x, direction.y,    direction.z,    steeringAngle,
                          speed,          speedMax,    boostTime,      additionAngle,  downSpeedTime_};
  Mix(h, floats, sizeof floats);
  const int ints[] = {boostGrassCount, status_,         isAccel ? 1 : 0, isBrake ? 1 : 0,
                      isBack ? 1 : 0,  isDrift ? 1 : 0, isStop ? 1 : 0,  downSpeeding_ ? 1 : 0};
  Mix(h, ints, sizeof ints);
  return h;
}

}  // namespace sim
