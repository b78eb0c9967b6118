#pragma once

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "sim/mower/LawnMowerData.h"
#include "sim/mower/MowerField.h"
#include "sim/mower/StepInput.h"
#include "sim/mower/StepMath.h"
#include "sim/mower/TuningData.h"

namespace sim {

// The ride-on mower's motion model. No rigid body: once per fixed step it looks at the field cells
// under it, then updates speed, steering, heading and position with plain arithmetic. Every factor
// and increment of the record is per fixed step, so the model only drives right at the 50 Hz step.
//
// The game's mower component is one of these; the server re-drives an uploaded run with a plain one.
// Both run exactly this code, and nothing in it depends on frame time, the clock or a libm, so the
// same inputs give the same bits everywhere. What the player sees and hears comes out through the
// hooks at the end, which do nothing here.
class MowerMotion {
 public:
  static constexpr float FIXED_STEP = 0.02f;

  // Bits of `status()`: what happened in the last step. Replays and the ghost show effects from them.
  static constexpr int STATUS_GROUND = 2;
  static constexpr int STATUS_DRIFT = 4;
  static constexpr int STATUS_BOOST = 8;

  // Full size of the body's box, in the mower's own axes. The footprint is its world-aligned bounds.
  // A fence throws the mower to 1.5 units from the fence cell's centre and the reverse speed then
  // rolls it back 0.06 units towards it; the footprint must not reach the cell from there at any
  // heading (half of the box's diagonal below 0.518), or the mower would be thrown back forever.
  glm::vec3 colliderSize{0.7f, 0.8f, 0.75f};

  game::LawnMowerData lawnMowerData;
  game::TuningData tuningData;
  MowerField* field = nullptr;
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  // The body's turn under the mower: its yaw shows the steering angle.
  glm::quat bodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float steeringAngle = 0.0f;
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  float speed = 0.0f;
  float speedMax = 0.0f;
  float regist = 1.0f;
  float initialAngle = 0.0f;
  int boostGrassCount = 0;
  int boostGrassMax = 1000;
  float boostTime = 0.0f;
  float boostTimeMax = 1.0f;
  float additionAngle = 0.0f;
  bool touchObstacle = false;
  glm::vec3 pushDirection{0.0f};
  glm::vec3 hitPos{0.0f};
  bool isAccel = false;
  bool isBrake = false;
  bool isBack = false;
  bool isRightSteering = false;
  bool isLeftSteering = false;
  bool isDrift = false;
  bool isStop = true;

  MowerMotion() = default;
  MowerMotion(const MowerMotion&) = default;
  MowerMotion& operator=(const MowerMotion&) = default;
  virtual ~MowerMotion() = default;

  int status() const { return status_; }

  // A fresh mower of this record and these levels: controls released, gauge empty, no boost.
  void SetupMotion(const game::LawnMowerData& data, game::TuningLevels levels);
  // Stands the mower still at a start position and heading.
  void Place(const glm::vec3& at, const glm::quat& heading);

  // The input the controls hold right now, with a boost set off since the last step.
  StepInput CurrentInput() const;
  // Sets the controls as `input` says; its boost bit sets the boost off when the gauge is full.
  void ApplyInput(StepInput input);
  // The boost button: with a full gauge it empties it and boosts, and gives true.
  bool TryBoost();
  void DoBoost();

  bool CanBoost() const { return boostGrassCount >= boostGrassMax; }
  // World-aligned size of the body's box at the current heading.
  glm::vec3 GetBoundsSize() const;

  // Examines the cells under the footprint: cuts and scores grass, slows, boosts, fills the gauge and
  // notes an obstacle contact for this step.
  void Collide();
  // One fixed step of `dt` seconds of a released mower. Gives the input the step drove with.
  StepInput MotionStep(float dt);

  // A digest of every number the next step reads, to compare runs bit for bit.
  uint64_t StateHash() const;

 protected:
  // Turns the mower to look along `direction`, the world's up kept.
  void UpdateRotation();

  // What the step did, for the looks and sounds; each called from inside the step.
  virtual void OnGround() {}
  virtual void OnSurface() {}
  virtual void OnGrassCut() {}
  virtual void OnBoostStart() {}
  virtual void OnBoosting(float /*timeLeft*/) {}
  virtual void OnBoostEnd() {}
  virtual void OnDrift(float /*strength*/) {}
  virtual void OnDriftEnd() {}

 private:
  void UpdateVelocity(float dt);
  void UpdateBoost(float dt);
  // The wheel and the heading one step on, from the controls and the heading as the step begins.
  struct Heading {
    float steeringAngle = 0.0f;
    glm::vec3 direction{0.0f};
    glm::quat bodyRotation{1.0f, 0.0f, 0.0f, 0.0f};
    // False when the direction is too short to look along; the rotation then stays.
    bool turned = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    // The drift at the new angle, should the mower be fast enough to drift: its strength (0 to 1) and
    // the resistance it puts on the speed.
    float driftStrength = 0.0f;
    float driftRegist = 1.0f;
  };
  Heading NextHeading(float dt);
  // Takes the wheel and the direction on, and sees whether the mower drifts at its new speed.
  void UpdateSteering(const Heading& next);
  // The rotation that looks along `direction` with the world's up kept; false (and `rotation` left as
  // it is) when the direction is too short to look along.
  static bool LookRotation(const glm::vec3& direction, glm::quat& rotation);
  void UpdatePosition(float dt);
  void ExamineCell(int x, int z, MowerField& field);

  int status_ = 0;
  bool boostPressed_ = false;
  // After a boost the top speed falls back to the normal one over two seconds.
  bool downSpeeding_ = false;
  float downSpeedTime_ = 0.0f;
  // The step's turn and the body's yaw, kept while the steering angle holds.
  TurnMemo turnMemo_;
  TurnMemo bodyMemo_;
};

}  // namespace sim
