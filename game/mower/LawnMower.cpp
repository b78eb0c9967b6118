#include "game/mower/LawnMower.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/course/FieldLayers.h"
#include "game/course/Stage.h"
#include "game/mower/EmitterState.h"
#include "game/mower/PlayerTuning.h"
#include "sim/mower/StepMath.h"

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
  levels_ = levels;
  SetupMotion(data, levels);
  drift.Init(data);
}

void LawnMower::PlaceAtStart(const glm::vec3& at, const glm::quat& heading) {
  // Fresh from the start line, whatever an earlier race on this mower left: a run recorded from here is
  // driven again on the server from exactly this state.
  SetupMotion(lawnMowerData, levels_);
  Place(at, heading);
  PoseFromModel();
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
  TryBoost();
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

glm::vec3 LawnMower::GetBoundsSize() {
  PoseToModel();
  return MowerMotion::GetBoundsSize();
}

void LawnMower::Collide() {
  field = stage.get();
  PoseToModel();
  MowerMotion::Collide();
  PoseFromModel();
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
  field = stage.get();
  PoseToModel();
  const sim::StepInput consumed = MotionStep(dt);
  PoseFromModel();
  stepped(consumed);
}

glm::vec3 LawnMower::WorldPosition() const {
  const engine::Transform& t = transform();
  return t.parent() == nullptr ? t.localPosition() : t.position();
}

void LawnMower::PoseToModel() {
  const engine::Transform& t = transform();
  const bool atRoot = t.parent() == nullptr;
  position = atRoot ? t.localPosition() : t.position();
  rotation = atRoot ? t.localRotation() : t.rotation();
  if (const engine::GameObject* body = bodyTransform.get()) bodyRotation = body->transform().localRotation();
}

void LawnMower::PoseFromModel() {
  engine::Transform& t = transform();
  if (t.parent() == nullptr) {
    t.setLocalPositionAndRotation(position, rotation);
  } else {
    t.setPosition(position);
    t.setRotation(rotation);
  }
  // The body turns only while the wheel does; a body left as it is keeps its children's poses fresh.
  if (engine::GameObject* body = bodyTransform.get()) {
    engine::Transform& b = body->transform();
    if (!sim::SameBits(b.localRotation(), bodyRotation)) b.setLocalRotation(bodyRotation);
  }
}

void LawnMower::OnGround() {
  dustColor = BROWN;
  StopGrassEffect();
  PlayDustEffect();
}

void LawnMower::OnGrassCut() {
  PlayGrassEffect();
  if (!isStop) grassCut();
}

void LawnMower::OnBoostStart() {
  PlayBoostEffect();
  if (isLocallyControlled && isConnect) radialBlurStrength = radialBlurTension;
}

void LawnMower::OnDrift(float /*strength*/) {
  drift.BeginDrift();
  dustColor = drift.GetColor();
  PlayDustEffect();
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
