#pragma once

#include <glm/glm.hpp>

namespace game {

// What the race camera, the speed lines and the engine sound make of the mower's motion. It only reads
// the motion (speed, the top speeds, the fence touch) and never feeds back into it.
class SpeedFeel {
 public:
  static constexpr float BASE_FOV = 60.0f;
  // Extra view angle at the normal top speed, and on top of that at the full boost top speed.
  static constexpr float SPEED_FOV = 6.0f;
  static constexpr float BOOST_FOV = 9.0f;
  // How fast the view follows the speed (per second, exponential).
  static constexpr float FOV_RATE = 3.0f;
  // Roll of the view into a full-lock turn at top speed, in degrees.
  static constexpr float LEAN_MAX = 4.0f;
  static constexpr float SHAKE_TIME = 0.3f;
  static constexpr float SHAKE_SIZE = 0.22f;  // world units at the start of a shake
  // One course cell is a metre of lawn, so the speed in cells per second is metres per second.
  static constexpr float KMH_PER_UNIT_PER_SECOND = 3.6f;

  // The figure on the speedometer for a speed in world units per second; reversing reads positive.
  static int Kmh(float unitsPerSecond);

  // One frame: `speed` the mower's speed, `normalMax` and `boostMax` its top speeds without and with a
  // boost, `touching` whether it is against a fence this frame (a shake starts when a touch begins),
  // `steering` the steering from -1 (full left) to 1 (full right).
  void Step(float dt, float speed, float normalMax, float boostMax, bool touching, float steering = 0.0f);
  void Reset();

  float fieldOfView() const { return fov_; }
  // The view's roll in degrees, following the steering and more the faster the mower goes; eased like
  // the view angle.
  float lean() const { return lean_; }
  // The camera's offset from its resting place while a shake runs, else zero.
  glm::vec3 shakeOffset() const;
  // Whether a fence touch began in the last step (the moment for the thud).
  bool hitStarted() const { return hitStarted_; }
  // 0 below the normal top speed, rising to 1 at the boost top speed.
  float boostAmount() const { return boost_; }
  // The engine loop's pitch and volume for the present speed.
  float enginePitch() const;
  float engineVolume() const;

 private:
  float fov_ = BASE_FOV;
  float lean_ = 0.0f;
  float speedRatio_ = 0.0f;  // |speed| / normal top speed, capped at 1
  float boost_ = 0.0f;
  float shakeLeft_ = 0.0f;
  float shakeClock_ = 0.0f;
  bool touching_ = false;
  bool hitStarted_ = false;
};

}  // namespace game
