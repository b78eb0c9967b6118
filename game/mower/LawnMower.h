#pragma once

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/base/Event.h"
#include "game/mower/DriftExpression.h"
#include "game/mower/ParticleEmitter.h"
#include "sim/mower/MowerMotion.h"

namespace game {

class Stage;

// The player's ride-on mower in the scene: the motion model (sim::MowerMotion, the very code the server
// re-drives an uploaded run with) steps once per fixed step over the stage, and this component moves
// the mower's object to where the model says and shows its dust, grass and boost effects.
class LawnMower : public engine::Component, public sim::MowerMotion {
 public:
  static constexpr float radialBlurTension = 0.015f;
  static constexpr glm::vec4 BROWN{0.64705884f, 0.49411765f, 0.16470589f, 1.0f};
  static constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

  int boostGrassLayer = -1;
  int grassLayer = -1;
  int energyGrassLayer = -1;
  int obstacleLayer = -1;
  engine::Ref<Stage> stage;
  // Raised for every grass patch the mower cuts while it is released (not before the start signal).
  Event<> grassCut;
  // Raised after every fixed step the model drove, with the input that step read: the checkpoints
  // look at the new position, the recorder keeps the input.
  Event<sim::StepInput> stepped;
  // The visual body under the mower's root; its local yaw shows the steering angle.
  engine::Ref<engine::GameObject> bodyTransform;
  glm::vec4 dustColor = WHITE;
  DriftExpression drift;
  bool isConnect = false;
  bool isShowMessage = false;
  // Whether this copy is driven here; an opponent's copy in an online race follows the stream instead.
  bool isLocallyControlled = true;
  // Strength of the boost blur on the race camera; 0 is off. Read by the camera effect.
  float radialBlurStrength = 0.0f;

  // Online race. Every player's mower is a networked object; `netPlayerId` is the room player number
  // of its owner. The owner's copy streams its position; a copy driven elsewhere eases from
  // `prevPosition` to `nextPosition` by `interpolate`, with `speed` as the step per fixed step.
  static constexpr float INTERPOLATE_STEP = 0.3f;
  int netPlayerId = 0;
  float interpolate = 0.0f;
  glm::vec3 nextPosition{0.0f};
  glm::vec3 prevPosition{0.0f};
  // Server time of the last update taken from the stream; 0 before the first.
  double timestamp = 0.0;
  // The plates over an opponent's mower, built by the online layer that draws them; switched here.
  engine::Ref<engine::GameObject> namePlate;
  engine::Ref<engine::GameObject> messagePlate;
  std::string playerName;
  std::string message;
  glm::vec3 messagePlateScale{1.0f};

  std::shared_ptr<ParticleEmitter> grassEffect;
  std::shared_ptr<ParticleEmitter> dustEffect0;
  std::shared_ptr<ParticleEmitter> dustEffect1;
  std::shared_ptr<ParticleEmitter> boostEffect;
  int grassPlayCount = 0;
  int dustPlayCount = 0;

  // Set-up with the player's stored tuning levels, or with the levels given.
  void Setup(const LawnMowerData& data, bool isConnect, bool isShowMessage);
  void Setup(const LawnMowerData& data, TuningLevels levels, bool isConnect, bool isShowMessage);
  void Go() { isStop = false; }
  void Stop() { isStop = true; }
  void SetConnect(bool connect) { isConnect = connect; }
  // The race is over: halt, keep the speed, and glide on for three seconds.
  void Reset();
  void Clear();

  // Touch-control inputs; they only set flags, the next fixed step reads them.
  void PushAccel();
  void ReleaseAccel() {}
  void SteeringRight() { isRightSteering = true; }
  void SteeringLeft() { isLeftSteering = true; }
  void PushRightSteering(float ang) { PushSteering(ang); }
  void PushLeftSteering(float ang) { PushSteering(ang); }
  void ReleaseRightSteering();
  void ReleaseLeftSteering();
  void BeginDrift() { initialAngle = steeringAngle; }
  void Drift() { isDrift = true; }
  void ReleaseDrift() { isDrift = false; }
  void PushBrake() { isBrake = true; }
  void ReleaseBrake() { isBrake = false; }
  void PushBack() { isBack = true; }
  void ReleaseBack() { isBack = false; }

  float GetSpeed() const { return speed; }
  float GetBoostRatio() const {
    return static_cast<float>(boostGrassCount) / static_cast<float>(boostGrassMax);
  }
  float GetSteering() const { return steeringAngle; }
  float GetSteeringMax() const { return tuningData.GetSteeringAngleMax(); }
  float GetSteeringDriftMax() const { return tuningData.GetSteeringDriftAngleMax(); }
  float GetAngleY() const;
  // World-aligned size of the body's box where the mower's object stands now.
  glm::vec3 GetBoundsSize();

  // The model's collision step where the mower's object stands now.
  void Collide();
  // Stands the mower still at a start position and heading, object and model alike, with the controls
  // released, the gauge empty and no boost, as a race begins.
  void PlaceAtStart(const glm::vec3& at, const glm::quat& heading);

  // One fixed step of `dt` seconds, as FixedUpdate runs it.
  void FixedStep(float dt);

  // Both ends of the follow at the current position (a remote copy just placed).
  void InitPositionInterpolate();
  // The owner's side of the stream: what one update carries.
  glm::vec3 WriteStream() const;
  // A copy driven elsewhere takes one update stamped `serverTime` by the service. An update not later
  // than the last one taken (repeated, or overtaken by a newer one) changes nothing and gives false.
  bool ReadStream(double serverTime, const glm::vec3& position);
  void SetName(const std::string& name);
  // Shows `text` on the message plate when this race shows messages.
  void ShowMessage(const std::string& text);
  void HideMessage();
  bool nameShown() const { return nameShown_; }
  bool messageShown() const { return messageShown_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void PushSteering(float ang);
  void FollowStream(float dt);
  void FaceTowards(const glm::vec3& target);
  // The model takes the object's pose (something may have placed it), or gives its own back.
  void PoseToModel();
  void PoseFromModel();
  // The mower's world position; a mower at the scene root (as every race has it) skips the matrix.
  glm::vec3 WorldPosition() const;
  engine::Sequence RunAfterGoal();

  void OnGround() override;
  void OnSurface() override { dustColor = WHITE; }
  void OnGrassCut() override;
  void OnBoostStart() override;
  void OnBoosting(float timeLeft) override { radialBlurStrength = timeLeft * radialBlurTension; }
  void OnBoostEnd() override { radialBlurStrength = 0.0f; }
  void OnDrift(float strength) override;
  void OnDriftEnd() override { drift.EndDrift(); }
  void PlayGrassEffect();
  void StopGrassEffect();
  void PlayDustEffect();
  void PlayBoostEffect();

  TuningLevels levels_;
  bool nameShown_ = false;
  bool messageShown_ = false;
};

}  // namespace game
